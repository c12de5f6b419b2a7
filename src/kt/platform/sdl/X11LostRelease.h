#pragma once
#include <cstdint>

struct SDL_Window;

namespace kt {

// SDL on X11 can miss the release of a button pressed in its window and dragged out of it; it
// then believes the button held, reports it held in every motion and drops its next press.
// When no release of a button SDL believes held is on its way (the next event of the button
// waiting to be read is a press, or none waits and the server says the button is up), this
// puts one at the head of SDL's queue of X events, addressed to `window`. Meant for the moment
// SDL reports an event, before it reads the next. `sdlButtons` is SDL's belief (SDL_BUTTON
// masks). Answers the buttons whose release it put back; none unless SDL drives X11.
uint32_t RestoreLostReleases(SDL_Window* window, uint32_t sdlButtons);

} // namespace kt
