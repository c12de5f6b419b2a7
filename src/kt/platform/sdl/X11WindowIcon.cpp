#include "kt/platform/sdl/X11WindowIcon.h"
#include "kt/platform/sdl/X11Window.h"
#include "kt/platform/xshared/XIconData.h"

#include "kt/platform/sdl/SdlApi.h"

#include <vector>

namespace kt {

bool SetX11WindowIcon(SDL_Window* window, std::span<const IconImageView> images) {
    const X11Window x = X11Of(window);
    if (!x)
        return false;
    Display* display = x.Connection;
    const Window xwindow = x.Id;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (images.empty()) {
        XDeleteProperty(display, xwindow, property);
        XFlush(display);
        return true;
    }
    // Xlib takes 32-bit items in longs, whatever the size of a long.
    const std::vector<uint32_t> cardinals = NetWmIconData(images);
    const std::vector<unsigned long> data(cardinals.begin(), cardinals.end());
    XChangeProperty(display, xwindow, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    XFlush(display);
    return true;
}

} // namespace kt
