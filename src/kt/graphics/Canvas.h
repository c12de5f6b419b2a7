#pragma once
// A drawing surface with GDI's pixel rules, over any 24-bit BGR pixel surface (a bitmap, or a
// window's back buffer).
//
// Pixel rules:
// - FillRect(l, t, r, b) fills l <= x < r, t <= y < b: the right column and bottom row stay out.
// - LineTo draws from the current point up to, but not including, the end point (Bresenham).
// - Ellipse, Pie and elliptic regions use the ellipse inscribed in their rectangle with the right
//   and bottom edges exclusive: the pixels whose centres lie inside it.
// - Polygon closes the figure, fills it with the alternate (even-odd) rule, then outlines it.
// - Rectangle(l, t, r, b) covers l <= x < r, t <= y < b: a pen of width 1 draws the outermost
//   ring of those pixels, the brush fills what lies inside it.
// - A clear brush (bsClear) fills nothing: FillRect draws nothing, TextOut only the glyphs, a
//   shape only its outline.
// - A clear pen (psClear) draws nothing: LineTo only moves the pen position, and a shape is
//   filled without outline. As the outline would have covered its right column and bottom
//   row, Rectangle, Ellipse and Pie then come out one pixel narrower and one pixel lower
//   (GDI's rule for a null pen); Polygon's fill leaves those edges out by itself.
// - A pen of width w is centred on the outline; see TPen::Width for where its pixels fall.
// - A pen of width 1 with a dashed style draws straight lines and edges with the platform's
//   patterns (psDash 18 on, 6 off; psDot 3, 3; psDashDot 9, 6, 3, 6; psDashDotDot 9, 3, 3, 3,
//   3, 3), the gaps in the brush's colour while it is solid; a LineTo starts the pattern anew,
//   a figure runs it on around its edges. Curves and wider pens are drawn solid.
// - No anti-aliasing for shapes; text is smoothed (glyph coverage blended over the pixels).
// - A system colour is resolved (ColorToRGB) whenever a pen, brush or font colour is used.
//
// Coordinates: logical (0, 0) lands on the surface pixel Origin(). Everything is clipped to the
// surface, to the clip rectangle (surface coordinates) when one is set, and to the selected clip
// region (logical coordinates, as the device context of a control sees them).
#include "kt/Export.h"
#include "kt/graphics/Font.h"
#include "kt/graphics/PenBrush.h"
#include "kt/graphics/PixelSurface.h"
#include "kt/graphics/Rasterizer.h"
#include "kt/graphics/Region.h"
#include "kt/graphics/Types.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kt {

class TBitmap;
class TFontFace;
class TCanvas;
// The device context of a canvas, as the GDI-shaped functions in Gdi.h take it.
using HDC = TCanvas*;

class KT_API TCanvas {
public:
    // Tells where to draw; asked at every drawing call, so the surface may move or resize.
    using TargetFn = std::function<TPixelSurface()>;

    explicit TCanvas(TargetFn target = {});
    // Draws on the bitmap's pixels, reached directly rather than through a TargetFn.
    explicit TCanvas(TBitmap& bitmap) : m_bitmap(&bitmap) {}
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetTarget(TargetFn target) {
        m_target = std::move(target);
        m_bitmap = nullptr;
    }
    HDC Handle() { return this; }

    TPen& Pen() { return m_pen; }
    TBrush& Brush() { return m_brush; }
    TFont& Font() { return m_font; }

    TPoint Origin() const { return m_origin; }
    void SetOrigin(TPoint value) { m_origin = value; }
    const std::optional<TRect>& ClipRect() const { return m_clipRect; }
    void SetClipRect(const std::optional<TRect>& value) { m_clipRect = value; }
    // The region that clips every later drawing, copied; nullptr removes it.
    void SelectClipRegion(const TRegion* region);
    bool HasClipRegion() const { return m_hasRegion; }

    // Shapes.
    void FillRect(const TRect& r);
    void MoveTo(int x, int y) { m_penPos = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return m_penPos; }
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    // The focus rectangle as GDI draws it: the 1-pixel frame of `r` (right and bottom edges
    // exclusive) with every other pixel inverted, in a checkerboard fixed to the surface, so
    // that drawing it again takes it away. Pen and brush play no part.
    void DrawFocusRect(const TRect& r);

    // Copies `sourceRect` of `source` into `destRect`: a plain copy when the sizes match,
    // nearest-pixel stretching otherwise. Source pixels outside the source surface are skipped.
    void CopyRect(const TRect& destRect, TCanvas& source, const TRect& sourceRect);
    // An opaque copy of the whole bitmap with its top-left corner at (x, y).
    void Draw(int x, int y, TBitmap& bitmap);

    // The colour at a logical pixel, or -1 outside the surface.
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    // Text. The cell of TextOut(x, y) has its top-left corner at (x, y), or its baseline at y
    // with TA_BASELINE; a solid brush fills the cell behind the glyphs, a clear one does not.
    void TextOut(int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    unsigned TextAlign() const { return m_textAlign; }
    void SetTextAlign(unsigned value) { m_textAlign = value; }
    // The face that TextOut uses for the current font; nullptr when no font file could be
    // loaded (then text draws nothing and measures zero).
    TFontFace* FontFace();

private:
    struct Target {
        TPixelSurface surface;
        TRect clip; // surface coordinates
    };
    bool BeginDraw(Target& t);
    // Narrows the logical run x0 <= x < x1 of row y to its visible part.
    bool Visible(const Target& t, int y, int& x0, int& x1) const;
    void FillSpan(const Target& t, int y, int x0, int x1, TColor rgb);
    // Inverts the pixels of the run whose surface coordinates add up to an even number.
    void InvertDotsSpan(const Target& t, int y, int x0, int x1);
    // The brush over the run: solid, hatched, or nothing for a clear brush.
    void BrushSpan(const Target& t, int y, int x0, int x1, TColor rgb);
    // The rectangle of a shape drawn without outline: one pixel smaller on the right and bottom.
    TRect ShapeRect(int left, int top, int right, int bottom) const;
    // A closed figure: `fill` with the brush unless it is clear, then `outline` with the pen
    // unless it is clear. `fill` gets a span sink of the brush; `outline` one of the pen and one
    // for the gaps of a dashed pen (the brush's colour when it is solid, as the platform fills
    // them with the background colour that a solid brush sets, otherwise nothing).
    template <class Fill, class Outline> void FillAndOutline(Fill fill, Outline outline);
    // The on and off lengths of the pen's dashes, in pixels; null for a solid line (any pen
    // wider than 1).
    const std::vector<int>* Dashes() const;
    // Straight edges through `points` (closing the figure when `closed`) with the pen: solid,
    // or dashed with one pattern run on along the edges.
    void Stroke(const std::vector<TPoint>& points, bool closed, const raster::SpanSink& pen,
                const raster::SpanSink& gap);
    // Bytes of the ink colour in pixel order (blue, green, red, blue, ...) that BlendSpan reads;
    // whole pixels.
    static constexpr int kInkPatternBytes = 66;
    // Blends `count` pixels from x0 on, with coverage given per byte (three equal bytes a pixel).
    void BlendSpan(const Target& t, int y, int x0, const uint8_t* byteCoverage, int count,
                   const uint8_t* inkPattern);

    TargetFn m_target;
    TBitmap* m_bitmap = nullptr; // when set, the target instead of m_target
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    TPoint m_origin;
    std::optional<TRect> m_clipRect;
    TRegion m_region; // valid while m_hasRegion; kept to reuse its storage
    bool m_hasRegion = false;
    // The face found for m_faceFont while the face cache is at m_faceGeneration.
    TFontFace* m_face = nullptr;
    TFont m_faceFont;
    unsigned m_faceGeneration = 0;
    TPoint m_penPos;
    unsigned m_textAlign = 0;
};

// Inline: it runs once per row of everything drawn.
inline bool TCanvas::Visible(const Target& t, int y, int& x0, int& x1) const {
    int dy = y + m_origin.Y;
    if (dy < t.clip.Top || dy >= t.clip.Bottom)
        return false;
    x0 = std::max(x0, t.clip.Left - m_origin.X);
    x1 = std::min(x1, t.clip.Right - m_origin.X);
    if (m_hasRegion) {
        int r0, r1;
        if (!m_region.Row(y, r0, r1))
            return false;
        x0 = std::max(x0, r0);
        x1 = std::min(x1, r1);
    }
    return x1 > x0;
}

} // namespace kt
