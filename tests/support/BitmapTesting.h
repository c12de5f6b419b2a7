#pragma once
// Helpers for tests that draw on bitmaps: a background colour that untouched pixels keep, and
// comparisons of pixels between bitmaps.
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"

#include <cstddef>
#include <cstring>

namespace kt::testing_support {

// A colour no drawing in the tests uses, so that untouched pixels stand out.
constexpr TColor kPaper = RGB(1, 2, 3);

// Sizes the bitmap to w x h and fills it with `colour`.
inline void Clear(TBitmap& b, int w, int h, TColor colour = kPaper) {
    b.SetSize(w, h);
    b.Canvas().Brush().SetColor(colour);
    b.Canvas().FillRect(Rect(0, 0, w, h));
}

// True if the w x h area at (ax, ay) in `a` has the same pixels as the one at (bx, by) in `b`.
inline bool SameArea(const TBitmap& a, int ax, int ay, const TBitmap& b, int bx, int by, int w,
                     int h) {
    for (int y = 0; y < h; ++y)
        if (std::memcmp(a.ScanLine(ay + y) + ax * 3, b.ScanLine(by + y) + bx * 3,
                        std::size_t(w) * 3) != 0)
            return false;
    return true;
}

// True if `b` has the pixels of `a` over the whole of `a`.
inline bool SamePixels(const TBitmap& a, const TBitmap& b) {
    return SameArea(a, 0, 0, b, 0, 0, a.Width(), a.Height());
}

} // namespace kt::testing_support
