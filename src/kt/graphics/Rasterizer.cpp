#include "kt/graphics/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kt::raster {

namespace {

// An ellipse given by twice its centre (integers, so the centre sits on a half pixel) and its
// radii.
struct Oval {
    int cx2 = 0;
    int cy2 = 0;
    double rx = 0;
    double ry = 0;

    double Cx() const { return cx2 / 2.0; }
    double Cy() const { return cy2 / 2.0; }
    int FirstRow() const { return int(std::floor(Cy() - ry)); }
    int EndRow() const { return int(std::ceil(Cy() + ry)) + 1; }

    // The pixels of row y whose centres lie strictly inside. The right end is the mirror image
    // of the left end, so the shape is symmetric to the pixel.
    bool RowSpan(int y, int& x0, int& x1) const {
        if (rx <= 0 || ry <= 0)
            return false;
        double dy = (y + 0.5 - Cy()) / ry;
        double q = 1.0 - dy * dy;
        if (q <= 0)
            return false;
        double half = rx * std::sqrt(q);
        x0 = int(std::floor(Cx() - 0.5 - half)) + 1;
        x1 = cx2 - x0;
        return x1 > x0;
    }
};

Oval OvalOf(const TRect& r, double grow) {
    return {r.Left + r.Right, r.Top + r.Bottom, r.Width() / 2.0 + grow, r.Height() / 2.0 + grow};
}

// Every row of the oval that holds pixels, as f(y, x0, x1).
template <class F> void ForEachRow(const Oval& oval, F&& f) {
    for (int y = oval.FirstRow(); y < oval.EndRow(); ++y) {
        int x0, x1;
        if (oval.RowSpan(y, x0, x1))
            f(y, x0, x1);
    }
}

// Keeps every pixel of a ring.
struct KeepAll {};

// A template on the test of the pixels to keep, so that the test of each pixel is a plain call.
template <class Keep> void Ring(const TRect& r, int penWidth, const SpanSink& sink, Keep keep) {
    constexpr bool all = std::is_same_v<Keep, KeepAll>;
    if (penWidth < 1)
        penWidth = 1;
    Oval outer = OvalOf(r, -0.5 + penWidth / 2.0);
    Oval inner = OvalOf(r, -0.5 - penWidth / 2.0);
    auto emit = [&](int y, int a, int b) {
        if constexpr (all) {
            if (b > a)
                sink(y, a, b);
            return;
        } else {
            int runStart = a;
            for (int x = a; x <= b; ++x) {
                bool in = x < b && keep(x, y);
                if (!in) {
                    if (x > runStart)
                        sink(y, runStart, x);
                    runStart = x + 1;
                }
            }
        }
    };
    for (int y = outer.FirstRow(); y < outer.EndRow(); ++y) {
        int o0, o1, i0, i1;
        if (!outer.RowSpan(y, o0, o1))
            continue;
        if (inner.RowSpan(y, i0, i1) && i0 < i1) {
            emit(y, o0, std::min(i0, o1));
            emit(y, std::max(i1, o0), o1);
        } else {
            emit(y, o0, o1);
        }
    }
}

double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// Which pixel centres lie in the sector from the ray through `from` counter-clockwise to the ray
// through `to`, in screen terms; y is flipped so that counter-clockwise is the usual sense.
struct Sector {
    double cx, cy, ax, ay, bx, by;
    double turn; // the sense from the first ray to the second
    bool full;

    Sector(const TRect& r, TPoint from, TPoint to)
        : cx((r.Left + r.Right) / 2.0), cy((r.Top + r.Bottom) / 2.0), ax(from.X - cx),
          ay(cy - from.Y), bx(to.X - cx), by(cy - to.Y), turn(Cross(ax, ay, bx, by)) {
        full = turn == 0 && ax * bx + ay * by > 0;
    }

    bool Contains(int x, int y) const {
        if (full)
            return true;
        double px = x + 0.5 - cx, py = cy - (y + 0.5);
        if (turn > 0)
            return Cross(ax, ay, px, py) >= 0 && Cross(px, py, bx, by) >= 0;
        if (turn < 0)
            return !(Cross(bx, by, px, py) > 0 && Cross(px, py, ax, ay) > 0);
        return Cross(ax, ay, px, py) >= 0;
    }
};

// Where the ray from the centre through p meets the pen's path, as a pixel.
TPoint RayEnd(const TRect& r, TPoint p) {
    double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    double rx = r.Width() / 2.0 - 0.5, ry = r.Height() / 2.0 - 0.5;
    double dx = p.X - cx, dy = p.Y - cy;
    if ((dx == 0 && dy == 0) || rx <= 0 || ry <= 0)
        return {int(std::floor(cx)), int(std::floor(cy))};
    double t = 1.0 / std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
    return {int(std::floor(cx + t * dx)), int(std::floor(cy + t * dy))};
}

} // namespace

TRect Normalized(const TRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

void FillEllipse(const TRect& rect, const SpanSink& sink) {
    ForEachRow(OvalOf(Normalized(rect), 0), sink);
}

void EllipseRuns(const TRect& rect, int& top, std::vector<std::pair<int, int>>& runs) {
    Oval oval = OvalOf(Normalized(rect), 0);
    runs.clear();
    top = oval.FirstRow();
    const int end = oval.EndRow();
    runs.reserve(size_t(std::max(0, end - top)));
    for (int y = top; y < end; ++y) {
        int x0, x1;
        if (oval.RowSpan(y, x0, x1))
            runs.emplace_back(x0, x1);
        else if (runs.empty())
            top = y + 1;
        else
            runs.emplace_back(0, 0);
    }
    while (!runs.empty() && runs.back().second <= runs.back().first)
        runs.pop_back();
}

void EllipseOutline(const TRect& rect, int penWidth, const SpanSink& sink) {
    Ring(Normalized(rect), penWidth, sink, KeepAll{});
}

void FillPie(const TRect& rect, TPoint from, TPoint to, const SpanSink& sink, const TRect* within) {
    TRect r = Normalized(rect);
    Sector sector(r, from, to);
    ForEachRow(OvalOf(r, 0), [&](int y, int x0, int x1) {
        // Each pixel is asked of the sector: of a huge pie only those that can show.
        if (within) {
            if (y < within->Top || y >= within->Bottom)
                return;
            x0 = std::max(x0, within->Left);
            x1 = std::min(x1, within->Right);
            if (x1 <= x0)
                return;
        }
        int runStart = x0;
        for (int x = x0; x <= x1; ++x) {
            if (x < x1 && sector.Contains(x, y))
                continue;
            if (x > runStart)
                sink(y, runStart, x);
            runStart = x + 1;
        }
    });
}

void PieOutline(const TRect& rect, TPoint from, TPoint to, int penWidth, const SpanSink& sink) {
    TRect r = Normalized(rect);
    Sector sector(r, from, to);
    Ring(r, penWidth, sink, [&](int x, int y) { return sector.Contains(x, y); });
    if (sector.full)
        return;
    TPoint centre{int(std::floor((r.Left + r.Right) / 2.0)),
                  int(std::floor((r.Top + r.Bottom) / 2.0))};
    Line(centre, RayEnd(r, from), true, penWidth, sink);
    Line(centre, RayEnd(r, to), true, penWidth, sink);
}

void FillPolygon(const std::vector<TPoint>& points, const SpanSink& sink) {
    if (points.size() < 3)
        return;
    int top = points[0].Y, bottom = points[0].Y;
    for (const TPoint& p : points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        double py = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            TPoint a = points[i], b = points[(i + 1) % points.size()];
            if (a.Y == b.Y)
                continue;
            if (py < std::min(a.Y, b.Y) || py >= std::max(a.Y, b.Y))
                continue;
            crossings.push_back(a.X + (py - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int x0 = int(std::ceil(crossings[i] - 0.5));
            int x1 = int(std::ceil(crossings[i + 1] - 0.5));
            if (x1 > x0)
                sink(y, x0, x1);
        }
    }
}

void Line(TPoint a, TPoint b, bool withEnd, int penWidth, const SpanSink& sink) {
    if (penWidth < 1)
        penWidth = 1;
    int shift = penWidth / 2;
    auto plot = [&](int x, int y) {
        for (int j = 0; j < penWidth; ++j)
            sink(y - shift + j, x - shift, x - shift + penWidth);
    };
    if (a.Y == b.Y && a.X != b.X) {
        // Horizontal: the pixels from a up to b (b only withEnd) as one span per pen row, the
        // union of what plotting them one by one gives.
        int first = a.X < b.X ? a.X : (withEnd ? b.X : b.X + 1);
        int last = a.X < b.X ? (withEnd ? b.X : b.X - 1) : a.X;
        for (int j = 0; j < penWidth; ++j)
            sink(a.Y - shift + j, first - shift, last - shift + penWidth);
        return;
    }
    LinePixels(a, b, withEnd, plot);
}

} // namespace kt::raster
