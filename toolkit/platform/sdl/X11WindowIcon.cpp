#include "kt/platform/sdl/X11WindowIcon.h"
#include "kt/platform/sdl/X11Window.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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
    // CARDINAL[]: width, height, then the pixels as 0xAARRGGBB, for each image in turn. Xlib
    // takes 32-bit items in longs, whatever the size of a long.
    std::vector<unsigned long> data;
    for (const IconImageView& image : images) {
        data.push_back(unsigned(image.Width));
        data.push_back(unsigned(image.Height));
        data.insert(data.end(), image.Pixels,
                    image.Pixels + size_t(image.Width) * size_t(image.Height));
    }
    XChangeProperty(display, xwindow, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    XFlush(display);
    return true;
}

} // namespace kt
