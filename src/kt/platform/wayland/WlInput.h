#pragma once
// What the seat's pointer and keyboard need of the platform: the queue their events go to and
// the window of a surface.
#include "kt/platform/Platform.h"

#include <deque>
#include <functional>

struct wl_surface;

namespace kt {

struct WlInput {
    std::deque<PlatformEvent>& Events;
    std::function<WindowId(wl_surface*)> WindowOf; // kNoWindow for a surface not ours
};

} // namespace kt
