#include "kt/platform/sdl/X11LostRelease.h"
#include "kt/platform/sdl/X11Window.h"

#include "kt/platform/sdl/SdlApi.h"

namespace kt {

namespace {

struct Button {
    uint32_t SdlMask;
    unsigned XButton;
    unsigned XMask; // in the pointer's state
};

// The side buttons have no bit in the pointer's state; the toolkit does not use them.
constexpr Button kButtons[] = {{SDL_BUTTON_LMASK, Button1, Button1Mask},
                               {SDL_BUTTON_MMASK, Button2, Button2Mask},
                               {SDL_BUTTON_RMASK, Button3, Button3Mask}};

struct Search {
    unsigned XButton;
    int FirstType; // ButtonPress or ButtonRelease of the button, 0 for none
};

// Looks through the queue in order without taking anything from it.
Bool FindFirst(Display*, XEvent* e, XPointer arg) {
    auto* s = reinterpret_cast<Search*>(arg);
    if (!s->FirstType && (e->type == ButtonPress || e->type == ButtonRelease) &&
        e->xbutton.button == s->XButton)
        s->FirstType = e->type;
    return False;
}

// Whether the release of a button SDL believes held will never come: the next event of the
// button waiting to be read is a new press (which SDL would drop), or there is none and the
// server says the button is up.
bool ReleaseLost(Display* display, const Button& b, unsigned held) {
    Search search{b.XButton, 0};
    XEvent unused;
    XCheckIfEvent(display, &unused, FindFirst, reinterpret_cast<XPointer>(&search));
    if (search.FirstType)
        return search.FirstType == ButtonPress;
    return !(held & b.XMask);
}

} // namespace

uint32_t RestoreLostReleases(SDL_Window* window, uint32_t sdlButtons) {
    if (!window || !sdlButtons)
        return 0;
    const X11Window target = X11Of(window);
    if (!target)
        return 0;
    Display* display = target.Connection;
    const Window xwindow = target.Id;
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned held = 0;
    // A round trip: every event the server sent before its answer is read by then.
    if (!XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &x, &y, &held))
        return 0;
    uint32_t restored = 0;
    for (const Button& b : kButtons) {
        if (!(sdlButtons & b.SdlMask) || !ReleaseLost(display, b, held))
            continue;
        XEvent release{};
        release.xbutton.type = ButtonRelease;
        release.xbutton.display = display;
        release.xbutton.window = xwindow;
        release.xbutton.root = root;
        release.xbutton.time = CurrentTime;
        release.xbutton.x = x;
        release.xbutton.y = y;
        release.xbutton.x_root = rootX;
        release.xbutton.y_root = rootY;
        release.xbutton.state = held | b.XMask;
        release.xbutton.button = b.XButton;
        release.xbutton.same_screen = True;
        XPutBackEvent(display, &release);
        restored |= b.SdlMask;
    }
    return restored;
}

} // namespace kt
