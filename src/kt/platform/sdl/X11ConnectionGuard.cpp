/*
 * Installs an Xlib I/O error handler that ends the program, provided SDL's video already runs on
 * x11.
 */
#include "kt/platform/sdl/X11ConnectionGuard.h"
#include "kt/platform/xshared/XLostConnection.h"

#include "kt/platform/sdl/SdlApi.h"

#include <cstring>

namespace kt {

void GuardX11Connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetIOErrorHandler([](Display*) -> int { ExitOnLostXConnection(); });
}

} // namespace kt
