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

} // namespace kt
