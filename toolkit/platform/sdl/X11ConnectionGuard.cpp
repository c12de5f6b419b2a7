#include "kt/platform/sdl/X11ConnectionGuard.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kt {

namespace {

int ConnectionLost(Display*) {
    // Only async-signal-safe calls: this runs inside Xlib with the connection broken.
    const char* name = program_invocation_short_name;
    const char message[] = ": lost the connection to the X server\n";
    (void)!write(STDERR_FILENO, name, std::strlen(name));
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

} // namespace

void GuardX11Connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetIOErrorHandler(ConnectionLost);
}

} // namespace kt
