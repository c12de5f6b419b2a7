#include "kt/platform/wayland/OutputScale.h"

#include "kt/platform/ScreenScale.h"

#include <algorithm>
#include <cmath>

namespace kt {

double OutputDeviceScale(int modeWidth, int modeHeight, int logicalWidth, int logicalHeight,
                         int integerScale) {
    const double fallback = std::max(1, integerScale);
    // The larger sides belong together whichever way the output is turned.
    const int device = std::max(modeWidth, modeHeight);
    const int logical = std::max(logicalWidth, logicalHeight);
    if (device <= 0 || logical <= 0)
        return fallback;
    const double scale = std::round(120.0 * device / logical) / 120.0;
    return scale >= kMinScreenScale && scale <= kMaxScreenScale ? scale : fallback;
}

int WholeLogicalPixels(int device, double scale, int mostMore) {
    if (!(scale > 0))
        return device;
    for (int padded = device; padded <= device + std::max(0, mostMore); ++padded) {
        const double logical = padded / scale;
        if (std::abs(logical - std::round(logical)) < 1e-6)
            return padded;
    }
    return device;
}

} // namespace kt
