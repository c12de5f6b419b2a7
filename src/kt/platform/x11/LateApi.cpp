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
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Exception(std::string("cannot load ") + library + ": " + dlerror());
    return handle;
}

template <typename F> void Find(void* handle, const char* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f)
        throw Exception(std::string("cannot load ") + library + ": it has no " + name);
}

} // namespace

// Each table is filled on its first use, from its library; a missing function is an error.
#define KT_LATE_FIND(f) Find(handle, library, #f, table.f);
#define KT_LATE_LOADER(Table, Getter, Library, List)                                               \
    const Table& Getter() {                                                                        \
        static const Table api = [] {                                                              \
            const char* library = Library;                                                         \
            void* handle = Open(library);                                                          \
            Table table;                                                                           \
            List(KT_LATE_FIND) return table;                                                       \
        }();                                                                                       \
        return api;                                                                                \
    }

KT_LATE_LOADER(Xkbcommon, XkbcommonApi, "libxkbcommon.so.0", KT_LATE_XKBCOMMON)
KT_LATE_LOADER(XkbcommonX11, XkbcommonX11Api, "libxkbcommon-x11.so.0", KT_LATE_XKBCOMMON_X11)
KT_LATE_LOADER(XcbXkb, XcbXkbApi, "libxcb-xkb.so.1", KT_LATE_XCB_XKB)
KT_LATE_LOADER(Imdkit, ImdkitApi, "libxcb-imdkit.so.1", KT_LATE_IMDKIT)
KT_LATE_LOADER(Randr, RandrApi, "libxcb-randr.so.0", KT_LATE_RANDR)

} // namespace kt::lateapi
