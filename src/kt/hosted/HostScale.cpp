/*
 * Converts lengths, points and rectangles between logical and device pixels at one ratio. Control
 * sizes go through the whole-number pixels per inch, the other conversions through the ratio
 * itself, and values are clamped before they are narrowed to int.
 */
#include "kt/hosted/HostScale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kt {

namespace {

int Saturated(double v) {
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

} // namespace

HostScale::HostScale(double ratio) {
    // The negated test catches NaN as well; returning early keeps the default ratio of 1.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return;
    m_ratio = ratio;
    m_pixelsPerInch = std::max(1, Saturated(std::round(ratio * kBasePixelsPerInch)));
}

int HostScale::Scaled(int logical) const {
    // MulDiv's rounding: half away from zero.
    const int64_t half = logical < 0 ? -kBasePixelsPerInch / 2 : kBasePixelsPerInch / 2;
    // At 144 pixels per inch, 5 gives (720 + 48) / 96 = 8 and -5 gives -8.
    const int64_t s = (int64_t(logical) * m_pixelsPerInch + half) / kBasePixelsPerInch;
    return int(std::clamp<int64_t>(s, INT_MIN, INT_MAX));
}

int HostScale::ToDevice(int logical) const {
    return std::max(1, Saturated(std::round(logical * m_ratio)));
}

int HostScale::ToLogical(int device) const {
    return Saturated(std::ceil(device / m_ratio));
}

// Edges round outward: X 1 with W 3 at ratio 2 becomes X 0 with W 2.
PlatformRect HostScale::ToLogical(const PlatformRect& device) const {
    const int x0 = Saturated(std::floor(device.X / m_ratio));
    const int y0 = Saturated(std::floor(device.Y / m_ratio));
    const int x1 = Saturated(std::ceil((double(device.X) + device.W) / m_ratio));
    const int y1 = Saturated(std::ceil((double(device.Y) + device.H) / m_ratio));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Floor, unlike a cast, puts -0.2 at ratio 2 in pixel -1, not 0.
int HostScale::PointToDevice(double logical) const {
    return Saturated(std::floor(logical * m_ratio));
}

} // namespace kt
