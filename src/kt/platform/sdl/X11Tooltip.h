#pragma once
struct SDL_Window;

namespace kt {

// Maps or unmaps a tooltip window on X11 without giving it the keyboard focus. SDL's own show
// hands the focus to every window it maps when no window manager runs, which would take it
// from the window the tooltip belongs to. False when the window is not on X11.
bool ShowX11Tooltip(SDL_Window* window, bool visible);

} // namespace kt
