// No SdlApi.h macros here: this file names the real functions to find them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <string>

#define KT_SDL_API_IMPLEMENTATION
#include "kt/platform/sdl/SdlApi.h"

namespace kt::sdlapi {

// The members start as null constants, so the table is in that state before any dynamic
// initializer runs.
Functions Api;

namespace {

// Kept outside the template so that one copy serves every function type. On failure the message
// carries the name, as in "no SDL_Init in it".
bool Resolve(void* library, const char* name, void*& slot, std::string& error) {
    slot = dlsym(library, name);
    if (!slot)
        error = std::string("no ") + name + " in it";
    return slot != nullptr;
}

// F is deduced from the table member passed in, so the cast matches the header's signature. A
// failed lookup leaves the member as it was.
template <typename F> bool Find(void* library, const char* name, F& function, std::string& error) {
    void* slot = nullptr;
    if (!Resolve(library, name, slot, error))
        return false;
    function = reinterpret_cast<F>(slot);
    return true;
}

} // namespace

bool Load(std::string& error) {
    // Set only after every lookup has succeeded, so a call after a failure goes through all the
    // steps again.
    static bool loaded = false;
    if (loaded)
        return true;
    // Never closed: SDL registers handlers and threads that outlive any one platform object.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl) {
        error = dlerror();
        return false;
    }
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) {
        error = dlerror();
        return false;
    }
// The return leaves Load itself at the first missing name, with the rest of the table unfilled.
#define KT_SDL_API_FIND(f)                                                                         \
    if (!Find(sdl, #f, Api.f, error))                                                              \
        return false;
#define KT_XLIB_API_FIND(f)                                                                        \
    if (!Find(xlib, #f, Api.f, error))                                                             \
        return false;
    KT_SDL_FUNCTIONS(KT_SDL_API_FIND)
    KT_XLIB_FUNCTIONS(KT_XLIB_API_FIND)
#undef KT_SDL_API_FIND
#undef KT_XLIB_API_FIND
    loaded = true;
    return true;
}

} // namespace kt::sdlapi
