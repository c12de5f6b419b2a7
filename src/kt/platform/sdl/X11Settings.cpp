#include "kt/platform/sdl/X11Settings.h"
#include "kt/platform/sdl/X11Window.h"
#include "kt/platform/xshared/XSettingsData.h"

#include "kt/platform/sdl/SdlApi.h"

namespace kt {

std::map<std::string, int> ReadX11IntSettings(SDL_Window* window) {
    Display* display = X11Of(window).Connection;
    if (!display)
        return {};
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    const Atom selectionAtom = XInternAtom(display, selection.c_str(), False);
    const Window owner = XGetSelectionOwner(display, selectionAtom);
    if (owner == None)
        return {};
    const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The owner may vanish meanwhile: then the request fails and nothing is read.
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const int status = XGetWindowProperty(display, owner, property, 0, 1 << 20, False,
                                          AnyPropertyType, &type, &format, &items, &after, &data);
    XSync(display, False);
    XSetErrorHandler(previous);
    std::map<std::string, int> out;
    if (status == Success && data && format == 8)
        out = ParseXSettingsIntegers({data, size_t(items)});
    if (data)
        XFree(data);
    return out;
}

} // namespace kt
