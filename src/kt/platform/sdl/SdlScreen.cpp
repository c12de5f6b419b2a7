#include "kt/platform/sdl/SdlScreen.h"
#include "kt/platform/ScreenScale.h"

#include "kt/platform/sdl/SdlApi.h"

#include <cmath>

namespace kt {

namespace {

// SDL measures from the physical size that the display reports. Square pixels of a plausible
// size are believed, rounded to quarter steps of 96 so that a monitor of 92 or 101 dots per
// inch lays out as one of 96 does.
int MeasuredPixelsPerInch() {
    float h = 0, v = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &h, &v) != 0 || !std::isfinite(h) || !std::isfinite(v))
        return kBasePixelsPerInch;
    if (h < kMinScreenScale * kBasePixelsPerInch || h > kMaxScreenScale * kBasePixelsPerInch ||
        std::fabs(h - v) > 0.05f * h)
        return kBasePixelsPerInch;
    const int step = kBasePixelsPerInch / 4;
    return int(std::lround(h / step)) * step;
}

} // namespace

int SdlScreenPixelsPerInch() {
    if (std::optional<int> scale = ScaleOverride())
        return *scale;
    return MeasuredPixelsPerInch();
}

} // namespace kt
