#pragma once
// Shapes turned into horizontal runs of pixels. A pixel belongs to a filled shape when its
// centre (x + 0.5, y + 0.5) lies inside; integer coordinates are pixel corners, so a rectangle's
// right column and bottom row fall outside, and the ellipse of a rectangle (l, t, r, b) is the
// one inscribed in it with the right and bottom edges exclusive. Outlines of width w are centred
// on the path through the centres of the shape's edge pixels. No anti-aliasing.
#include "kt/Export.h"
#include "kt/graphics/Types.h"

#include <functional>
#include <utility>
#include <vector>

namespace kt::raster {

// Receives the pixels x0 <= x < x1 of row y.
using SpanSink = std::function<void(int y, int x0, int x1)>;

// A rectangle with left <= right and top <= bottom.
KT_API TRect Normalized(const TRect& r);

// The inscribed ellipse of r, filled.
KT_API void FillEllipse(const TRect& r, const SpanSink& sink);
// The same pixels as one run per row, from row `top` down; rows without pixels hold an empty
// run.
KT_API void EllipseRuns(const TRect& r, int& top, std::vector<std::pair<int, int>>& runs);
// The outline of r's ellipse drawn with a pen `penWidth` pixels wide.
KT_API void EllipseOutline(const TRect& r, int penWidth, const SpanSink& sink);

// The sector of r's ellipse from the ray through `from` counter-clockwise (as seen on the
// screen) to the ray through `to`; when both rays coincide, the whole ellipse.
// Pixels outside `within`, when given, may be left out.
KT_API void FillPie(const TRect& r, TPoint from, TPoint to, const SpanSink& sink,
                    const TRect* within = nullptr);
// The pie's arc and both radii, drawn with a pen `penWidth` wide.
KT_API void PieOutline(const TRect& r, TPoint from, TPoint to, int penWidth, const SpanSink& sink);

// The closed polygon filled with the alternate (even-odd) rule.
KT_API void FillPolygon(const std::vector<TPoint>& points, const SpanSink& sink);

// The pixels of a line from a to b (Bresenham), the end point left out unless `withEnd`; each
// pixel is widened to a penWidth x penWidth square from (x - penWidth / 2, y - penWidth / 2).
KT_API void Line(TPoint a, TPoint b, bool withEnd, int penWidth, const SpanSink& sink);

// The same pixels of a thin line one by one, from a towards b: plot(x, y).
template <class Plot> void LinePixels(TPoint a, TPoint b, bool withEnd, Plot&& plot) {
    const int dx = a.X < b.X ? b.X - a.X : a.X - b.X;
    const int dy = a.Y < b.Y ? a.Y - b.Y : b.Y - a.Y;
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy;
    int x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (withEnd)
        plot(x, y);
}

} // namespace kt::raster
