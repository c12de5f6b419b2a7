/*
 * Shows and raises, or hides, an SDL window by direct Xlib calls, answering false without an X11
 * window.
 */
#include "kt/platform/sdl/X11Tooltip.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace kt {

bool ShowX11Tooltip(SDL_Window* window, bool visible) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version, so it is set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    if (visible)
        XMapRaised(display, info.info.x11.window);
    else
        XUnmapWindow(display, info.info.x11.window);
    XFlush(display);
    return true;
}

} // namespace kt
