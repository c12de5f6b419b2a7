// No LateApi.h macros here: this file names the real functions to find them.
#define KT_LATE_API_IMPLEMENTATION
#include "kt/platform/x11/LateApi.h"

#include "kt/sysutils/SysUtils.h"

#include <dlfcn.h>
#include <string>

namespace kt::lateapi {

namespace {

// Opened for the life of the process: whatever came of it may still be in use at exit.
void* Open(const char* library) {
    // RTLD_NOW makes unresolved symbols fail here, where they become an exception, rather than at
    // a later call.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Exception(std::string("cannot load ") + library + ": " + dlerror());
    return handle;
}

// Looks up one function and stores it in the table field `f`, whose own type F decides the cast. A
// missing symbol raises an Exception naming both library and function.
template <typename F> void Find(void* handle, const char* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f)
        throw Exception(std::string("cannot load ") + library + ": it has no " + name);
}

} // namespace

// The table is filled on the first call and shared by later ones; C++ makes concurrent first calls
// wait for that one initialisation. If loading throws, the static stays uninitialised and the next
// call tries again. The other accessors below work the same way, each with its own library.
const Xkbcommon& XkbcommonApi() {
    static const Xkbcommon api = [] {
        void* handle = Open("libxkbcommon.so.0");
        Xkbcommon table;
// One name serves twice: #f is the symbol text given to dlsym and table.f the field that receives
// it, so the two must be spelled alike.
#define KT_LATE_FIND(f) Find(handle, "libxkbcommon.so.0", #f, table.f);
        KT_LATE_XKBCOMMON(KT_LATE_FIND)
#undef KT_LATE_FIND
        return table;
    }();
    return api;
}

const XkbcommonX11& XkbcommonX11Api() {
    static const XkbcommonX11 api = [] {
        void* handle = Open("libxkbcommon-x11.so.0");
        XkbcommonX11 table;
#define KT_LATE_FIND(f) Find(handle, "libxkbcommon-x11.so.0", #f, table.f);
        // The table's fields are set only by this list, and a throw part way through discards the
        // table, so callers never see a half-filled one.
        KT_LATE_XKBCOMMON_X11(KT_LATE_FIND)
#undef KT_LATE_FIND
        return table;
    }();
    return api;
}

const XcbXkb& XcbXkbApi() {
    static const XcbXkb api = [] {
        void* handle = Open("libxcb-xkb.so.1");
        XcbXkb table;
#define KT_LATE_FIND(f) Find(handle, "libxcb-xkb.so.1", #f, table.f);
        KT_LATE_XCB_XKB(KT_LATE_FIND)
#undef KT_LATE_FIND
        return table;
    }();
    return api;
}

const Imdkit& ImdkitApi() {
    static const Imdkit api = [] {
        void* handle = Open("libxcb-imdkit.so.1");
        Imdkit table;
#define KT_LATE_FIND(f) Find(handle, "libxcb-imdkit.so.1", #f, table.f);
        KT_LATE_IMDKIT(KT_LATE_FIND)
#undef KT_LATE_FIND
        return table;
    }();
    return api;
}

const Randr& RandrApi() {
    static const Randr api = [] {
        void* handle = Open("libxcb-randr.so.0");
        Randr table;
#define KT_LATE_FIND(f) Find(handle, "libxcb-randr.so.0", #f, table.f);
        KT_LATE_RANDR(KT_LATE_FIND)
#undef KT_LATE_FIND
        return table;
    }();
    return api;
}

} // namespace kt::lateapi
