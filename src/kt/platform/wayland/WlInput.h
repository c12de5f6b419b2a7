#pragma once
// What the seat's pointer and keyboard need of the platform: the queue their events go to, the
// window of a surface, and where the serial of the user's last input goes.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <deque>
#include <functional>

struct wl_surface;

namespace kt {

struct WlInput {
    std::deque<PlatformEvent>& Events;
    std::function<WindowId(wl_surface*)> WindowOf; // kNoWindow for a surface not ours
    uint32_t& Serial; // of the newest press or key, which taking the clipboard needs
};

} // namespace kt
