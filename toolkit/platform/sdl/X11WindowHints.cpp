/*
 * Tells the window manager through X properties how to treat an SDL window, and can map one as an
 * icon. SetX11WindowHints turns a WindowSpec into three properties: the Motif hints for frame and
 * functions, the window type for the role, and the normal hints for size and position. Both entry
 * points get the connection and window from X11Of, answer false without a connection, and flush at
 * the end because Xlib otherwise keeps requests in its buffer.
 */
#include "kt/platform/sdl/X11WindowHints.h"
#include "kt/platform/sdl/X11Window.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kt {

namespace {

// The Motif hints, which window managers still read for the frame: five longs, of which the
// first says which of the next two count. Without the "all" bit (1) each bit names what is there.
constexpr long kMwmHintsFunctions = 1 << 0;
constexpr long kMwmHintsDecorations = 1 << 1;
constexpr long kMwmFuncResize = 1 << 1;
constexpr long kMwmFuncMove = 1 << 2;
constexpr long kMwmFuncMinimize = 1 << 3;
constexpr long kMwmFuncMaximize = 1 << 4;
constexpr long kMwmFuncClose = 1 << 5;
constexpr long kMwmDecorBorder = 1 << 1;
constexpr long kMwmDecorResizeHandle = 1 << 2;
constexpr long kMwmDecorTitle = 1 << 3;
constexpr long kMwmDecorMenu = 1 << 4;
constexpr long kMwmDecorMinimize = 1 << 5;
constexpr long kMwmDecorMaximize = 1 << 6;

const char* WindowTypeName(WindowRole role) {
    switch (role) {
    case WindowRole::Dialog:
        return "_NET_WM_WINDOW_TYPE_DIALOG";
    case WindowRole::Tool:
        return "_NET_WM_WINDOW_TYPE_UTILITY";
    case WindowRole::Normal:
        break;
    }
    return "_NET_WM_WINDOW_TYPE_NORMAL";
}

// Moving is allowed whatever the spec says; the other functions follow Resizable and TitleButtons,
// and decorations stay 0 for an undecorated window. A decorated, resizable window with only a
// close button gets functions 4 + 2 + 32 = 38 and decorations 2 + 8 + 4 + 16 = 30, so the property
// holds {3, 38, 30, 0, 0}.
void SetMotifHints(const X11Window& x, Atom motif, const WindowSpec& spec) {
    long functions = kMwmFuncMove;
    long decorations = 0;
    if (spec.Resizable)
        functions |= kMwmFuncResize;
    if (spec.TitleButtons & kTitleClose)
        functions |= kMwmFuncClose;
    if (spec.TitleButtons & kTitleMinimize)
        functions |= kMwmFuncMinimize;
    if (spec.TitleButtons & kTitleMaximize)
        functions |= kMwmFuncMaximize;
    if (spec.Decorated) {
        decorations = kMwmDecorBorder | kMwmDecorTitle;
        if (spec.Resizable)
            decorations |= kMwmDecorResizeHandle;
        if (spec.TitleButtons & kTitleClose)
            decorations |= kMwmDecorMenu;
        if (spec.TitleButtons & kTitleMinimize)
            decorations |= kMwmDecorMinimize;
        if (spec.TitleButtons & kTitleMaximize)
            decorations |= kMwmDecorMaximize;
    }
    long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
    // Format 32 makes Xlib read an array of longs, even where a long has 64 bits, so the element
    // type must stay long.
    XChangeProperty(x.Connection, x.Id, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

void SetNormalHints(const X11Window& x, const WindowSpec& spec) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    // Starts from the hints already on the window, because XSetWMNormalHints replaces the whole
    // property and would drop the fields not set here.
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
    // The order matters: atoms[0] is the Motif property, atoms[1] the type property and atoms[2]
    // the type stored as its value.
    char* names[] = {const_cast<char*>("_MOTIF_WM_HINTS"), const_cast<char*>("_NET_WM_WINDOW_TYPE"),
                     const_cast<char*>(WindowTypeName(spec.Role))};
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
    // A window without WM hints starts from a zeroed local structure; only the one Xlib allocated
    // is freed.
    XWMHints* h = hints ? hints : &none;
    h->flags |= StateHint;
    h->initial_state = IconicState;
    XSetWMHints(x.Connection, x.Id, h);
    if (hints)
        XFree(hints);
    // Window managers read initial_state when a withdrawn window is mapped, so the hints have to
    // be set before this request.
    XMapWindow(x.Connection, x.Id);
    XFlush(x.Connection);
    return true;
}

} // namespace kt
