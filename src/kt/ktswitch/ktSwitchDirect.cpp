// Switches too large for their pictures: each DrawSwitch builds only the part the canvas shows,
// with the same shapes, turns and smoothing as the pictures, so the pixels are theirs.
#include "kt/graphics/Gdi.h"
#include "kt/graphics/Region.h"
#include "kt/ktswitch/RasterKernels.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <algorithm>
#include <cstring>

namespace kt {

namespace {

std::unique_ptr<TBitmap> MakePart(const TRect& r) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(r.Width(), r.Height());
    return bitmap;
}

TRect Inflated(const TRect& r, const TRect& within) {
    return IntersectRect({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, within);
}

// SmoothBitmap over a whole x whole picture, for the pixels of `part` only: `raw` holds the
// unsmoothed pixels of `part` and its neighbours, its pixel (0, 0) being the picture's `rawAt`;
// the result goes to `out` from its pixel `outAt` on.
void SmoothPart(const TBitmap& raw, TPoint rawAt, const TRect& part, TSize whole, TBitmap& out,
                TPoint outAt) {
    const bool tooSmall = whole.cx < 3 || whole.cy < 3;
    for (int y = part.Top; y < part.Bottom; ++y) {
        uint8_t* to = out.ScanLine(y - part.Top + outAt.Y) + std::ptrdiff_t(outAt.X) * 3;
        const uint8_t* mid = raw.ScanLine(y - rawAt.Y);
        const bool edgeRow = tooSmall || y == 0 || y == whole.cy - 1;
        const uint8_t* up = edgeRow ? mid : raw.ScanLine(y - 1 - rawAt.Y);
        const uint8_t* down = edgeRow ? mid : raw.ScanLine(y + 1 - rawAt.Y);
        for (int x = part.Left; x < part.Right; ++x, to += 3) {
            const std::ptrdiff_t i = std::ptrdiff_t(x - rawAt.X) * 3;
            if (edgeRow || x == 0 || x == whole.cx - 1) {
                std::memcpy(to, mid + i, 3);
                continue;
            }
            for (int k = 0; k < 3; ++k)
                to[k] = raster_kernels::Smoothed(up[i + k], down[i + k], mid[i - 3 + k],
                                                 mid[i + 3 + k], mid[i + k]);
        }
    }
}

} // namespace

void TktSwitchPainter::DrawDirect(TCanvas& canvas, int32_t x, int32_t y, int32_t position,
                                  const std::string& digit) {
    const int w = m_width, h = m_height;
    const TRect picture{0, 0, w, h};
    TRect shown = canvas.VisibleRect();
    shown =
        IntersectRect({shown.Left - x, shown.Top - y, shown.Right - x, shown.Bottom - y}, picture);
    if (shown.IsEmpty())
        return;
    auto frame = MakePart(shown);

    // The body.
    {
        const TRect around = Inflated(shown, picture);
        auto raw = MakePart(around);
        raw->Canvas().SetOrigin({-around.Left, -around.Top});
        DrawBodyShapes(raw->Canvas());
        SmoothPart(*raw, {around.Left, around.Top}, shown, {w, h}, *frame, {0, 0});
    }

    // The dial, inside the circle that DrawSwitch copies it through.
    const TRegion circle = TRegion::Elliptic({2, h - w + 2, w - 2, h - 2});
    const TRect dialPart = IntersectRect(shown, circle.Bounds());
    if (!dialPart.IsEmpty()) {
        const int top = h - w; // the cell's row 0 in the picture
        const TRect cell{0, 0, w, w};
        const TRect part{dialPart.Left, dialPart.Top - top, dialPart.Right, dialPart.Bottom - top};
        const TRect around = Inflated(part, cell);
        auto raw = MakePart(around);
        DrawRawDialPart(*raw, {around.Left, around.Top}, position);
        auto smoothed = MakePart(part);
        SmoothPart(*raw, {around.Left, around.Top}, part, {w, w}, *smoothed, {0, 0});
        for (int py = dialPart.Top; py < dialPart.Bottom; ++py) {
            int x0 = 0, x1 = 0;
            if (!circle.Row(py, x0, x1))
                continue;
            x0 = std::max(x0, dialPart.Left);
            x1 = std::min(x1, dialPart.Right);
            if (x1 <= x0)
                continue;
            std::memcpy(frame->ScanLine(py - shown.Top) + std::ptrdiff_t(x0 - shown.Left) * 3,
                        smoothed->ScanLine(py - dialPart.Top) +
                            std::ptrdiff_t(x0 - dialPart.Left) * 3,
                        size_t(x1 - x0) * 3);
        }
    }

    // The digit.
    TCanvas& f = frame->Canvas();
    f.SetOrigin({-shown.Left, -shown.Top});
    f.Font().SetName("Arial");
    f.Font().SetHeight(w / 2);
    f.Font().SetColor(clWhite);
    f.Brush().SetStyle(bsClear);
    const int cx = f.TextExtent(digit).cx;
    SetTextAlign(f.Handle(), TA_BASELINE);
    f.TextOut((w - cx) / 2, h - w, digit);
    f.SetOrigin({0, 0}); // Draw reads the part through its canvas

    canvas.Draw(x + shown.Left, y + shown.Top, *frame);
}

} // namespace kt
