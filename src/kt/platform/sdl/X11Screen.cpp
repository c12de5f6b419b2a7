#include "kt/platform/sdl/X11Screen.h"
#include "kt/platform/xshared/XResources.h"
#include "kt/platform/xshared/XScreenText.h"

#include "kt/platform/sdl/SdlApi.h"

#include <cstring>
#include <string>

namespace kt {

std::string DescribeX11Screen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return "";
    // SDL keeps its connection to itself; a second one only for this message.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "";
    const int screen = DefaultScreen(display);
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(DefaultVisual(display, screen));
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    const std::string text =
        DescribeXVisual(DefaultDepth(display, screen), info && count > 0 ? info->c_class : -1);
    if (info)
        XFree(info);
    XCloseDisplay(display);
    return text;
}

int X11PixelsPerInch() {
    // SDL keeps its connection to itself, and it reads no resources.
    Display* display = XOpenDisplay(nullptr);
    const int ppi = XPixelsPerInch(display ? XResourceManagerString(display) : nullptr);
    if (display)
        XCloseDisplay(display);
    return ppi;
}

} // namespace kt
