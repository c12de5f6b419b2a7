/*
 * Answers two questions about the default X screen, its depth with visual class and its Xft.dpi
 * resource, each over a short-lived Xlib connection of its own. The results are std::string
 * copies, so they outlive the connection that is closed before the return. DescribeX11Screen first
 * checks that SDL runs on x11; X11XftDpi leaves that check to its caller and needs only a display
 * that opens.
 */
#include "kt/platform/sdl/X11Screen.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cstring>

namespace kt {

namespace {

const char* VisualClassName(int c) {
    switch (c) {
    case StaticGray:
        return "StaticGray";
    case GrayScale:
        return "GrayScale";
    case StaticColor:
        return "StaticColor";
    case PseudoColor:
        return "PseudoColor";
    case TrueColor:
        return "TrueColor";
    case DirectColor:
        return "DirectColor";
    default:
        return "unknown visual";
    }
}

} // namespace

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
    std::string text = std::to_string(DefaultDepth(display, screen)) + " bits per pixel";
    if (info && count > 0)
        text += std::string(" (") + VisualClassName(info->c_class) + ")";
    if (info)
        XFree(info);
    XCloseDisplay(display);
    return text;
}

std::optional<std::string> X11XftDpi() {
    // SDL keeps its connection to itself, and it reads no resources.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<std::string> dpi;
    // This string belongs to the display, so it is not freed here and is parsed before
    // XCloseDisplay.
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        // The lookup matches by resource name or class. value.addr points into the database, so
        // the text is copied before XrmDestroyDatabase; strnlen stops at a terminating null that
        // value.size may count.
        if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
            dpi = std::string(value.addr, strnlen(value.addr, value.size));
        if (database)
            XrmDestroyDatabase(database);
    }
    XCloseDisplay(display);
    return dpi;
}

} // namespace kt
