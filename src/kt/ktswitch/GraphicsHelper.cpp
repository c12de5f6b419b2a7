#include "kt/ktswitch/GraphicsHelper.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace kt {

namespace {

// The private copy every operation reads from; freed on every exit by its owner.
std::unique_ptr<TBitmap> CopyOf(const TBitmap& bitmap) {
    auto copy = std::make_unique<TBitmap>();
    copy->SetPixelFormat(pf24bit);
    copy->Assign(bitmap);
    return copy;
}

} // namespace

void SmoothBitmap(TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (h < 3 || w < 3)
        return;
    std::unique_ptr<TBitmap> copy = CopyOf(bitmap);
    for (int r = 1; r < h - 1; ++r) {
        const uint8_t* up = copy->ScanLine(r - 1);
        const uint8_t* mid = copy->ScanLine(r);
        const uint8_t* down = copy->ScanLine(r + 1);
        uint8_t* out = bitmap.ScanLine(r);
        for (int i = 3; i < (w - 1) * 3; ++i) {
            // The full sum over 8 is exact in floating point, so rounding it half to even
            // equals rounding (neighbours / 8 + centre / 2).
            int sum = up[i] + down[i] + mid[i - 3] + mid[i + 3] + 4 * mid[i];
            int q = sum >> 3, rest = sum & 7;
            if (rest > 4 || (rest == 4 && (q & 1)))
                ++q;
            out[i] = uint8_t(q);
        }
    }
}

void TransposeBitmap(TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w != h)
        return;
    std::unique_ptr<TBitmap> copy = CopyOf(bitmap);
    for (int r = 0; r < h; ++r) {
        uint8_t* out = bitmap.ScanLine(r);
        for (int c = 0; c < w; ++c)
            std::memcpy(out + c * 3, copy->ScanLine(c) + r * 3, 3);
    }
}

void RotateBitmap(TBitmap& bitmap, int32_t degrees, TColor fillColor) {
    const uint8_t fill[3] = {GetBValue(fillColor), GetGValue(fillColor), GetRValue(fillColor)};
    const int w = bitmap.Width(), h = bitmap.Height();
    std::unique_ptr<TBitmap> copy = CopyOf(bitmap);
    const float a = float(-double(degrees) * std::numbers::pi / 180.0);
    const float s = float(std::sin(double(a)));
    const float c = float(std::cos(double(a)));
    const float cx = float(w / 2.0), cy = float(h / 2.0);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = bitmap.ScanLine(y);
        const double dy = double(y) - double(cy);
        for (int x = 0; x < w; ++x) {
            const double dx = double(x) - double(cx);
            const double sxf = (dx * double(c) + double(cx)) - dy * double(s);
            const double syf = (dx * double(s) + double(cy)) + dy * double(c);
            const double sx = std::trunc(sxf), sy = std::trunc(syf);
            const uint8_t* src = fill;
            if (sy >= 0 && sy <= h - 1 && sx >= 0 && sx <= w - 1)
                src = copy->ScanLine(int(sy)) + int(sx) * 3;
            std::memcpy(out + x * 3, src, 3);
        }
    }
}

} // namespace kt
