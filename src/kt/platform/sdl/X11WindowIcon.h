#pragma once
#include "kt/platform/Platform.h"

#include <span>

struct SDL_Window;

namespace kt {

// Sets the window's _NET_WM_ICON to every image given (none deletes it), which SDL cannot: its
// SDL_SetWindowIcon takes one size. Answers false, doing nothing, unless SDL drives X11.
bool SetX11WindowIcon(SDL_Window* window, std::span<const IconImageView> images);

} // namespace kt
