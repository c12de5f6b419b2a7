#pragma once
// Libraries a platform needs only for some of its work, loaded the first time one of their
// functions is called, not when the program starts. A table of function pointers per library
// (a struct of `decltype(&::f) f` members) fills on first use; a library that cannot be loaded,
// or lacks a function, raises an Exception that names it. Header only: each platform's library
// keeps its own copy, so none of this becomes API.
#include "kt/sysutils/SysUtils.h"

#include <dlfcn.h>
#include <string>

namespace kt::lateapi {

// Opened for the life of the process: whatever came of it may still be in use at exit.
inline void* OpenLibrary(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Exception(std::string("cannot load ") + library + ": " + dlerror());
    return handle;
}

template <typename F> void FindFunction(void* handle, const char* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f)
        throw Exception(std::string("cannot load ") + library + ": it has no " + name);
}

} // namespace kt::lateapi

#define KT_LATE_MEMBER(f) decltype(&::f) f = nullptr;
#define KT_LATE_FIND(f) ::kt::lateapi::FindFunction(handle, library, #f, table.f);
// Defines `const Table& Getter()`, which fills the table from `Library` on its first call.
#define KT_LATE_LOADER(Table, Getter, Library, List)                                               \
    const Table& Getter() {                                                                        \
        static const Table api = [] {                                                              \
            const char* library = Library;                                                         \
            void* handle = ::kt::lateapi::OpenLibrary(library);                                    \
            Table table;                                                                           \
            List(KT_LATE_FIND) return table;                                                       \
        }();                                                                                       \
        return api;                                                                                \
    }
