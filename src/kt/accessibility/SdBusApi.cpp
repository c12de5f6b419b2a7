/*
 * Resolves the sd-bus functions at run time into one shared table, handed out only when complete.
 */
#include "kt/accessibility/SdBusApi.h"

#include <dlfcn.h>

namespace kt {

namespace {

bool Load(SdBusApi& api) {
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    bool complete = true;
// One missing symbol fails the whole load, so callers needn't check each pointer.
#define KT_SD_BUS_LOAD(name)                                                                       \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, #name));                        \
    complete = complete && api.name != nullptr;
    KT_SD_BUS_FUNCTIONS(KT_SD_BUS_LOAD)
#undef KT_SD_BUS_LOAD
    return complete; // the library stays loaded: its messages and slots outlive any caller
}

} // namespace

const SdBusApi* SdBus() {
    static SdBusApi api{};
    // Runs once, even under concurrent first calls; a failed load is remembered, not retried.
    static const bool loaded = Load(api);
    return loaded ? &api : nullptr;
}

} // namespace kt
