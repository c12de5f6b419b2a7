#include "kt/ktswitch/GraphicsHelper.h"

#include "kt/ktswitch/RasterKernels.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>

namespace kt {

namespace {

// The pixels of rows [0, rows) of `bitmap`, packed (no row padding), in a buffer left
// uninitialised until written: the operations read the original pixels from there.
std::unique_ptr<uint8_t[]> CopyRows(const TBitmap& bitmap, int rows) {
    const size_t rowBytes = size_t(bitmap.Width()) * 3;
    auto copy = std::make_unique_for_overwrite<uint8_t[]>(rowBytes * size_t(rows));
    for (int r = 0; r < rows; ++r)
        std::memcpy(copy.get() + rowBytes * size_t(r), bitmap.ScanLine(r), rowBytes);
    return copy;
}

} // namespace

void SmoothBitmap(TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (h < 3 || w < 3)
        return;
    // Row r is written once rows r - 1 and r are saved: the original of the row above and of
    // the row itself come from the two saved rows, the row below is still untouched.
    const size_t rowBytes = size_t(w) * 3;
    std::unique_ptr<uint8_t[]> saved = CopyRows(bitmap, 2);
    uint8_t* up = saved.get();
    uint8_t* mid = saved.get() + rowBytes;
    for (int r = 1; r < h - 1; ++r) {
        const uint8_t* down = bitmap.ScanLine(r + 1);
        raster_kernels::SmoothRow(up, mid, down, bitmap.ScanLine(r), 3, (w - 1) * 3);
        std::swap(up, mid);
        std::memcpy(mid, down, rowBytes);
    }
}

void TransposeBitmap(TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w != h)
        return;
    // Pixels (r, c) and (c, r) trade places; the diagonal stays.
    const TPixelSurface s = bitmap.Surface();
    for (int r = 0; r < h; ++r) {
        uint8_t* row = s.Row(r);
        for (int c = r + 1; c < w; ++c) {
            uint8_t* a = row + std::ptrdiff_t(c) * 3;
            uint8_t* b = s.Row(c) + std::ptrdiff_t(r) * 3;
            for (int k = 0; k < 3; ++k)
                std::swap(a[k], b[k]);
        }
    }
}

void RotateBitmap(TBitmap& bitmap, int32_t degrees, TColor fillColor) {
    const uint8_t fill[3] = {GetBValue(fillColor), GetGValue(fillColor), GetRValue(fillColor)};
    const int w = bitmap.Width(), h = bitmap.Height();
    const std::unique_ptr<uint8_t[]> copy = CopyRows(bitmap, h);
    const size_t rowBytes = size_t(w) * 3;
    const raster_kernels::Rotation rotation(degrees, w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            int sx = 0, sy = 0;
            const uint8_t* src = fill;
            if (rotation.Source(x, y, sx, sy))
                src = copy.get() + rowBytes * size_t(sy) + size_t(sx) * 3;
            std::memcpy(out + x * 3, src, 3);
        }
    }
}

} // namespace kt
