#pragma once
// What SDL does not tell the window manager about a top-level window, said through Xlib on SDL's
// own connection. Both do nothing and answer false when SDL drives no X11 display.
#include "kt/platform/Platform.h"

struct SDL_Window;

namespace kt {

// The frame's decorations and the user's functions (_MOTIF_WM_HINTS), the window type
// (_NET_WM_WINDOW_TYPE), the smallest client area of a resizable window and who places the
// window (WM_NORMAL_HINTS). SDL keeps the fixed size of a window that is not resizable itself.
bool SetX11WindowHints(SDL_Window* window, const WindowSpec& spec);

// Maps the window with the initial state iconic (WM_HINTS), as a window that starts minimised
// asks. SDL_ShowWindow would then wait for a MapNotify that a window manager never sends.
bool MapX11WindowIconic(SDL_Window* window);

} // namespace kt
