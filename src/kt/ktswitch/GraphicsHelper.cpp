#include "kt/ktswitch/GraphicsHelper.h"

#include "kt/ktswitch/RasterKernels.h"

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
        for (int i = 3; i < (w - 1) * 3; ++i)
            out[i] = raster_kernels::Smoothed(up[i], down[i], mid[i - 3], mid[i + 3], mid[i]);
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
    const raster_kernels::Rotation rotation(degrees, w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            int sx = 0, sy = 0;
            const uint8_t* src = fill;
            if (rotation.Source(x, y, sx, sy))
                src = copy->ScanLine(sy) + sx * 3;
            std::memcpy(out + x * 3, src, 3);
        }
    }
}

} // namespace kt
