#include "kt/platform/sdl/X11Tooltip.h"
#include "kt/platform/sdl/X11Window.h"

#include "kt/platform/sdl/SdlApi.h"

namespace kt {

bool ShowX11Tooltip(SDL_Window* window, bool visible) {
    const X11Window x = X11Of(window);
    if (!x)
        return false;
    if (visible)
        XMapRaised(x.Connection, x.Id);
    else
        XUnmapWindow(x.Connection, x.Id);
    XFlush(x.Connection);
    return true;
}

} // namespace kt
