#pragma once
// The part of each rectangle that a present can copy: inside a client area of width x height.
#include "kt/platform/Platform.h"

#include <algorithm>
#include <span>
#include <vector>

namespace kt {

// Empty parts are left out.
inline std::vector<PlatformRect> ClipRects(std::span<const PlatformRect> rects, int width,
                                           int height) {
    std::vector<PlatformRect> clipped;
    clipped.reserve(rects.size());
    for (const PlatformRect& r : rects) {
        const int x0 = std::max(r.X, 0), x1 = std::min(r.X + r.W, width);
        const int y0 = std::max(r.Y, 0), y1 = std::min(r.Y + r.H, height);
        if (x1 > x0 && y1 > y0)
            clipped.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return clipped;
}

} // namespace kt
