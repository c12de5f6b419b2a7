/*
 * Chooses the window system from KT_PLATFORM.
 */
#include "kt/platform/Platform.h"

#include "kt/platform/headless/HeadlessPlatform.h"
#include "kt/platform/sdl/SdlPlatform.h"
#include "kt/platform/x11/X11Platform.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace kt {

std::unique_ptr<Platform> Platform::Select() {
    const char* wanted = std::getenv("KT_PLATFORM");
    if (wanted && std::strcmp(wanted, "headless") == 0)
        return std::make_unique<HeadlessPlatform>();
    if (wanted && std::strcmp(wanted, "x11") == 0)
        return X11Platform::Open();
    // An empty value counts as unset and falls through to SDL, as does "sdl". Other names raise an
    // exception, so a misspelling does not silently open real windows.
    if (wanted && *wanted && std::strcmp(wanted, "sdl") != 0)
        throw Exception(std::string("unknown KT_PLATFORM \"") + wanted + "\": use headless or sdl");
    return SdlPlatform::Open();
}

} // namespace kt
