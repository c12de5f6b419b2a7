#pragma once
// Raster operations that change a 24-bit bitmap in place. Every pixel written is computed from
// the original pixels.
#include "kt/Export.h"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Color.h"

#include <cstdint>

namespace kt {

/// Softens hard edges: each inner pixel becomes round_half_even((up + down + left + right) / 8 +
/// centre / 2), byte by byte; the outer rows and columns keep their values. Bitmaps narrower or
/// lower than 3 pixels are left alone.
KT_API void SmoothBitmap(TBitmap& bitmap);

/// Mirrors a square bitmap about its main diagonal: pixel (r, c) takes pixel (c, r). A bitmap
/// that is not square is left unchanged.
KT_API void TransposeBitmap(TBitmap& bitmap);

/// Turns the bitmap about its centre by `degrees`, clockwise on the screen, sampling the nearest
/// source pixel; pixels with no source take `fillColor` (its top byte ignored). Angle, sine,
/// cosine and centre are single precision, so the same call gives the same pixels everywhere.
KT_API void RotateBitmap(TBitmap& bitmap, int32_t degrees, TColor fillColor);

} // namespace kt
