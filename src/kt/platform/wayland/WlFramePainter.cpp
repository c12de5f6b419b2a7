#include "kt/platform/wayland/WlFramePainter.h"

#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Color.h"

#include <algorithm>

namespace kt {

namespace {

// The caption's text: the desktop's 8-point bold, at the window's scale.
constexpr int kTitlePixels = 11;
constexpr int kTitleIndent = 4;
constexpr int kGlyph = 8; // the buttons' glyphs, logical pixels square

TRect ToRect(const PlatformRect& r) {
    return {r.X, r.Y, r.X + r.W, r.Y + r.H};
}

void Fill(TCanvas& c, TColor color, int left, int top, int right, int bottom) {
    c.Brush().SetColor(color);
    c.FillRect({left, top, right, bottom});
}

// A ring `t` pixels wide just inside `r`: one colour on the top and left, another on the bottom
// and right, as the desktop draws a raised (or a sunk) edge.
void Edge(TCanvas& c, const TRect& r, int t, TColor topLeft, TColor bottomRight) {
    Fill(c, topLeft, r.Left, r.Top, r.Right, r.Top + t);
    Fill(c, topLeft, r.Left, r.Top, r.Left + t, r.Bottom);
    Fill(c, bottomRight, r.Left, r.Bottom - t, r.Right, r.Bottom);
    Fill(c, bottomRight, r.Right - t, r.Top, r.Right, r.Bottom);
}

// The glyph of a button in the square at x, y of `n` pixels, lines `t` thick.
void Glyph(TCanvas& c, FramePart button, bool maximized, int x, int y, int n, int t) {
    const TColor ink = clBtnText;
    switch (button) {
    case FramePart::Close:
        // Two diagonals, row by row so that both stay as thick as the others' lines.
        for (int row = 0; row < n; ++row) {
            Fill(c, ink, x + row, y + row, x + row + t, y + row + 1);
            Fill(c, ink, x + n - row - t, y + row, x + n - row, y + row + 1);
        }
        break;
    case FramePart::Minimize:
        Fill(c, ink, x + t / 2, y + n - t, x + n - t, y + n);
        break;
    case FramePart::Maximize:
        if (!maximized) {
            Fill(c, ink, x, y, x + n, y + n);
            Fill(c, clBtnFace, x + t / 2, y + t, x + n - t / 2, y + n - t / 2);
        } else {
            // Restore: a window behind another.
            const int s = n * 3 / 4;
            Fill(c, ink, x + n - s, y, x + n, y + s);
            Fill(c, clBtnFace, x + n - s + t / 2, y + t, x + n - t / 2, y + s - t / 2);
            Fill(c, ink, x, y + n - s, x + s, y + n);
            Fill(c, clBtnFace, x + t / 2, y + n - s + t, x + s - t / 2, y + n - t / 2);
        }
        break;
    default:
        break;
    }
}

} // namespace

void PaintFrame(TBitmap& picture, const WlFrameLayout& layout, const std::string& title,
                const WlFrameLook& look, const PlatformRect& area) {
    const PlatformRect part = area.W > 0 && area.H > 0
                                  ? area
                                  : PlatformRect{0, 0, layout.DeviceWidth(), layout.DeviceHeight()};
    picture.SetSize(part.W, part.H);
    TCanvas& c = picture.Canvas();
    // Drawn in the whole frame's pixels; the picture holds the part's.
    c.SetOrigin({-part.X, -part.Y});
    c.SetClipRect(std::nullopt);
    c.Pen().SetStyle(psClear);
    const int ring = std::max(1, layout.Device(1));
    const int width = layout.DeviceWidth(), height = layout.DeviceHeight();
    Fill(c, clBtnFace, part.X, part.Y, part.X + part.W, part.Y + part.H);
    if (layout.Border() > 0) {
        const TRect outer{0, 0, width, height};
        Edge(c, outer, ring, cl3DLight, cl3DDkShadow);
        Edge(c, {ring, ring, outer.Right - ring, outer.Bottom - ring}, ring, clBtnHighlight,
             clBtnShadow);
    }

    const TRect caption = ToRect(layout.Device(layout.CaptionRect()));
    Fill(c, look.Active ? clActiveCaption : clInactiveCaption, caption.Left, caption.Top,
         caption.Right, caption.Bottom);

    // The title, cut short before the buttons.
    int textRight = caption.Right;
    for (FramePart b : {FramePart::Close, FramePart::Maximize, FramePart::Minimize})
        if (const PlatformRect r = layout.ButtonRect(b); r.W > 0)
            textRight = std::min(textRight, layout.Device(r.X));
    TFont& font = c.Font();
    font.SetHeight(-layout.Device(kTitlePixels));
    font.SetStyle(TFontStyles{}.Include(fsBold));
    font.SetColor(look.Active ? clCaptionText : clInactiveCaptionText);
    c.Brush().SetStyle(bsClear);
    const int left = caption.Left + layout.Device(kTitleIndent);
    // The clip rectangle is in the picture's pixels.
    c.SetClipRect(TRect{left, caption.Top, std::max(left, textRight - ring), caption.Bottom}.Offset(
        -part.X, -part.Y));
    c.TextOut(left, caption.Top + (caption.Height() - c.TextHeight(title)) / 2, title);
    c.SetClipRect(std::nullopt);
    c.Brush().SetStyle(bsSolid);

    for (FramePart b : {FramePart::Close, FramePart::Maximize, FramePart::Minimize}) {
        const PlatformRect logical = layout.ButtonRect(b);
        if (logical.W <= 0)
            continue;
        const TRect r = ToRect(layout.Device(logical));
        const bool sunk = look.Pressed == b && look.Hover == b;
        Fill(c, clBtnFace, r.Left, r.Top, r.Right, r.Bottom);
        if (sunk) {
            Edge(c, r, ring, cl3DDkShadow, clBtnHighlight);
            Edge(c, {r.Left + ring, r.Top + ring, r.Right - ring, r.Bottom - ring}, ring,
                 clBtnShadow, cl3DLight);
        } else {
            Edge(c, r, ring, clBtnHighlight, cl3DDkShadow);
            Edge(c, {r.Left + ring, r.Top + ring, r.Right - ring, r.Bottom - ring}, ring, cl3DLight,
                 clBtnShadow);
        }
        const int n = layout.Device(kGlyph), t = std::max(1, layout.Device(2));
        const int shift = sunk ? ring : 0;
        Glyph(c, b, layout.Maximized(), r.Left + (r.Width() - n) / 2 + shift,
              r.Top + (r.Height() - n) / 2 + shift, n, t);
    }
}

} // namespace kt
