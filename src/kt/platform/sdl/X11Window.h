#pragma once
// The X11 side of an SDL window: SDL's own connection and the window's id. Every piece of the
// SDL platform that talks to the X server directly starts here.
#include "kt/platform/sdl/SdlApi.h"

struct SDL_Window;

namespace kt {

struct X11Window {
    Display* Connection = nullptr; // SDL's, open for as long as SDL is
    Window Id = None;
    explicit operator bool() const { return Connection != nullptr; }
};

// Empty when `window` is null or not on X11.
X11Window X11Of(SDL_Window* window);

} // namespace kt
