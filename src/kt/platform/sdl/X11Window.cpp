#include "kt/platform/sdl/X11Window.h"

#include "kt/platform/sdl/SdlApi.h"

namespace kt {

X11Window X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

} // namespace kt
