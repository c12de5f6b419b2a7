#include "kt/platform/sdl/X11WindowHints.h"
#include "kt/platform/sdl/X11Window.h"
#include "kt/platform/xshared/XWindowHints.h"

#include "kt/platform/sdl/SdlApi.h"

#include <algorithm>

namespace kt {

namespace {

void SetMotifHints(const X11Window& x, Atom motif, const WindowSpec& spec) {
    // Xlib takes 32-bit items in longs, whatever the size of a long.
    const std::array<uint32_t, 5> hints = MotifWmHints(spec);
    long items[5];
    std::copy(hints.begin(), hints.end(), items);
    XChangeProperty(x.Connection, x.Id, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(items), 5);
}

void SetNormalHints(const X11Window& x, const WindowSpec& spec) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    XGetWMNormalHints(x.Connection, x.Id, hints, &supplied);
    if (spec.Resizable) {
        hints->flags |= PMinSize;
        hints->min_width = 1;
        hints->min_height = 1;
    }
    // SDL always says the program chose the place.
    if (spec.PlacedByPlatform)
        hints->flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(x.Connection, x.Id, hints);
    XFree(hints);
}

} // namespace

bool SetX11WindowHints(SDL_Window* window, const WindowSpec& spec) {
    const X11Window x = X11Of(window);
    if (!x.Connection)
        return false;
    char* names[] = {const_cast<char*>("_MOTIF_WM_HINTS"), const_cast<char*>("_NET_WM_WINDOW_TYPE"),
                     const_cast<char*>(NetWmWindowType(spec))};
    Atom atoms[3] = {};
    XInternAtoms(x.Connection, names, 3, False, atoms);
    SetMotifHints(x, atoms[0], spec);
    XChangeProperty(x.Connection, x.Id, atoms[1], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&atoms[2]), 1);
    SetNormalHints(x, spec);
    XFlush(x.Connection);
    return true;
}

bool MapX11WindowIconic(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.Connection)
        return false;
    XWMHints* hints = XGetWMHints(x.Connection, x.Id);
    XWMHints none{};
    XWMHints* h = hints ? hints : &none;
    h->flags |= StateHint;
    h->initial_state = IconicState;
    XSetWMHints(x.Connection, x.Id, h);
    if (hints)
        XFree(hints);
    XMapWindow(x.Connection, x.Id);
    XFlush(x.Connection);
    return true;
}

} // namespace kt
