#pragma once
#include <cstdint>

struct SDL_Window;

namespace kt {

// SDL on X11 can miss the release of a button pressed in its window and dragged out of it; it
// then believes the button held, reports it held in every motion and ignores its next press.
// When the X server says that a button SDL believes held is up and no release of it is on its
// way, this puts one back into SDL's queue of X events, addressed to `window`. `sdlButtons` is
// SDL's belief (SDL_BUTTON masks). Answers the buttons whose release it put back; none unless
// SDL drives X11.
uint32_t RestoreLostReleases(SDL_Window* window, uint32_t sdlButtons);

} // namespace kt
