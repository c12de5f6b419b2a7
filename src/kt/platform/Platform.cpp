#include "kt/platform/Platform.h"

#include "kt/platform/headless/HeadlessPlatform.h"
#include "kt/platform/sdl/SdlPlatform.h"
#include "kt/platform/wayland/WaylandPlatform.h"
#include "kt/platform/x11/X11Platform.h"

#include <cstdlib>
#include <string>

namespace kt {

namespace {

Platform::Maker& InstalledMaker() {
    static Platform::Maker maker;
    return maker;
}

} // namespace

void Platform::Install(Maker maker) {
    InstalledMaker() = std::move(maker);
}

std::unique_ptr<Platform> Platform::Select() {
    if (const Maker& maker = InstalledMaker())
        return maker();
    const char* wanted = std::getenv("KT_PLATFORM");
    const std::string name = wanted ? wanted : "";
    if (name == "headless")
        return std::make_unique<HeadlessPlatform>();
    if (name == "x11")
        return X11Platform::Open();
    if (name == "sdl")
        return SdlPlatform::Open();
    if (name == "wayland")
        return WaylandPlatform::Open();
    if (!name.empty())
        throw Exception("unknown KT_PLATFORM \"" + name + "\": use x11, wayland, sdl or headless");
    // Wayland where a compositor answers (sharp at any scale, where Xwayland would blur), X11
    // where there is an X display; elsewhere SDL, which also says "no display" when there is
    // none at all.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    const bool x11 = display && *display;
    if (wayland && *wayland) {
        try {
            return WaylandPlatform::Open();
        } catch (const ENoDisplay&) {
            if (!x11) // named, but nothing answers there, and no X server either
                throw;
        }
    }
    if (x11)
        return X11Platform::Open();
    return SdlPlatform::Open();
}

} // namespace kt
