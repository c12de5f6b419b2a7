/*
 * Turns lines, shapes, copies and pixel access in logical coordinates into writes on a surface
 * whose bytes run blue, green, red. A drawing call first has BeginDraw fetch the surface and work
 * out its clip. The raster functions then break shapes into horizontal runs, which reach the
 * pixels through BrushSpan and FillSpan. These narrow a run with Visible before they compute an
 * address from it, as BlendSpan does for text. Origin, clip rectangle and clip region are read at
 * the time of the call, so they must be set before drawing. The region is tested in logical
 * coordinates, the clip rectangle in surface ones.
 */
#include "kt/graphics/Canvas.h"

#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Rasterizer.h"

#include <algorithm>
#include <cstring>

namespace kt {

namespace {

// Text blending works on bytes: a chunk is a fixed count so that compilers vectorise its loop,
// and chunks start at multiples of kBlendChunk, so at the ink phases of kInkPeriod bytes.
constexpr size_t kBlendChunk = 16;
constexpr size_t kInkPeriod = 48; // a multiple of both 3 and kBlendChunk

struct BlendedChunk {
    uint8_t Bytes[kBlendChunk];
};

// (ink * a + dst * (255 - a)) / 255, rounded: v stays below 65535, where (v + 1 + (v >> 8)) >> 8
// divides by 255 exactly. Coverage 0 and 255 give dst and ink unchanged, so no branch is needed.
// Kept in 16 bits, so that vectorised code works on eight bytes per register and not four.
inline uint8_t BlendByte(uint16_t ink, uint16_t dst, uint16_t a) {
    // The largest sum is 255 * 255 + 127 = 65152, so 16 bits hold it. With ink 0 over 255 at
    // coverage 128, v is 255 * 127 + 127 = 32512, and the next line gives (32512 + 1 + 127) >> 8 =
    // 127.
    const uint16_t v = uint16_t(uint16_t(ink * a) + uint16_t(dst * uint16_t(255 - a)) + 127);
    return uint8_t(uint16_t(v + 1 + (v >> 8)) >> 8);
}

// Returns the blended bytes instead of storing them, so that BlendSpan can hold one chunk back
// while it writes others. All three pointers must have kBlendChunk readable bytes.
inline BlendedChunk BlendChunk(const uint8_t* dst, const uint8_t* cov, const uint8_t* ink) {
    BlendedChunk out;
    for (size_t i = 0; i < kBlendChunk; ++i)
        out.Bytes[i] = BlendByte(ink[i], dst[i], cov[i]);
    return out;
}

// The 8 x 8 hatches, one byte a row, the leftmost pixel in the top bit; by TBrushStyle from
// bsHorizontal on.
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // bsHorizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // bsVertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // bsFDiagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // bsBDiagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // bsCross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // bsDiagCross
};

} // namespace

TCanvas::TCanvas(TargetFn target) : m_target(std::move(target)) {}

TCanvas::~TCanvas() = default;

// Without a region, the old one stays in m_region but is ignored, so selecting the same shape
// again costs a comparison and no copy.
void TCanvas::SelectClipRegion(const TRegion* region) {
    m_hasRegion = region != nullptr;
    if (region && !m_region.SameShape(*region))
        m_region = *region;
}

// Fills `t` for one drawing call; on false it may be half filled and must not be used. A bitmap
// takes precedence over the target function. The clip region is not part of `t.clip`, so code that
// does not go through Visible has to handle m_hasRegion itself.
bool TCanvas::BeginDraw(Target& t) {
    if (m_bitmap)
        t.surface = m_bitmap->Surface();
    else if (m_target)
        t.surface = m_target();
    else
        return false;
    if (t.surface.IsEmpty())
        return false;
    t.clip = {0, 0, t.surface.Width, t.surface.Height};
    if (m_clipRect)
        t.clip = IntersectRect(t.clip, *m_clipRect);
    return !t.clip.IsEmpty();
}

// The surface clip moved back to logical coordinates: a 100 x 50 surface with origin (10, 5) gives
// {-10, -5, 90, 45}. With a region only its bounds are taken, so the result may be larger than
// what really shows and serves as an outer limit.
TRect TCanvas::VisibleRect() {
    Target t;
    if (!BeginDraw(t))
        return {};
    TRect r{t.clip.Left - m_origin.X, t.clip.Top - m_origin.Y, t.clip.Right - m_origin.X,
            t.clip.Bottom - m_origin.Y};
    if (m_hasRegion)
        r = IntersectRect(r, m_region.Bounds());
    return r;
}

void TCanvas::FillSpan(const Target& t, int y, int x0, int x1, TColor rgb) {
    if (!Visible(t, y, x0, x1))
        return;
    // The address is computed only after Visible has narrowed the run, as x0 may lie far outside
    // the surface before that.
    uint8_t* p = t.surface.Row(y + m_origin.Y) + std::ptrdiff_t(x0 + m_origin.X) * 3;
    const uint8_t b = GetBValue(rgb), g = GetGValue(rgb), r = GetRValue(rgb);
    const size_t bytes = size_t(x1 - x0) * 3;
    // A few pixels by hand, then the row doubles itself in block copies: wide fills (faces,
    // backgrounds) run at memcpy's speed rather than three stores a pixel.
    const size_t seed = std::min<size_t>(bytes, 48);
    for (size_t i = 0; i < seed; i += 3) {
        p[i] = b;
        p[i + 1] = g;
        p[i + 2] = r;
    }
    // Each round copies what is already filled, so source and destination never overlap. For 100
    // pixels, 300 bytes, `done` goes 48, 96, 192, 300. The seed is whole pixels, 48 bytes or the
    // entire run, which keeps the colour bytes in step.
    for (size_t done = seed; done < bytes;) {
        const size_t n = std::min(done, bytes - done);
        std::memcpy(p + done, p, n);
        done += n;
    }
}

void TCanvas::BrushSpan(const Target& t, int y, int x0, int x1, TColor rgb) {
    const TBrushStyle style = m_brush.Style();
    if (style == bsSolid) {
        FillSpan(t, y, x0, x1, rgb);
        return;
    }
    if (style == bsClear || !Visible(t, y, x0, x1))
        return;
    // The pattern is fixed to logical coordinates, so neighbouring shapes join without a seam and
    // the hatch moves with the origin. The masks also work for negative values: -1 & 7 is 7.
    // Pixels between the hatch lines are left as they were.
    const uint8_t row = kHatches[style - bsHorizontal][y & 7];
    uint8_t* p = t.surface.Row(y + m_origin.Y) + std::ptrdiff_t(x0 + m_origin.X) * 3;
    for (int x = x0; x < x1; ++x, p += 3)
        if (row >> (7 - (x & 7)) & 1) {
            p[0] = GetBValue(rgb);
            p[1] = GetGValue(rgb);
            p[2] = GetRValue(rgb);
        }
}

TRect TCanvas::ShapeRect(int left, int top, int right, int bottom) const {
    TRect r = raster::Normalized({left, top, right, bottom});
    if (m_pen.Style() == psClear) {
        --r.Right;
        --r.Bottom;
    }
    return r;
}

void TCanvas::BlendSpan(const Target& t, int y, int x0, const uint8_t* byteCoverage, int count,
                        const uint8_t* inkPattern) {
    // A chunk may start at any phase below kInkPeriod and reads kBlendChunk bytes from there, so
    // the pattern must run on past one period.
    static_assert(kInkPatternBytes >= kInkPeriod + kBlendChunk);
    int v0 = x0, v1 = x0 + count;
    if (!Visible(t, y, v0, v1))
        return;
    uint8_t* p = t.surface.Row(y + m_origin.Y) + std::ptrdiff_t(v0 + m_origin.X) * 3;
    // Pixels clipped off on the left have their coverage skipped as well. The ink needs no such
    // shift, since a run starts on a whole pixel, where the pattern starts with blue.
    const uint8_t* cov = byteCoverage + std::ptrdiff_t(v0 - x0) * 3;
    const size_t n = size_t(v1 - v0) * 3;
    if (n < kBlendChunk) {
        for (size_t i = 0; i < n; ++i)
            p[i] = BlendByte(inkPattern[i], p[i], cov[i]);
        return;
    }
    // Whole chunks, the last one overlapping its neighbour; it is blended from the bytes as
    // they were, before that neighbour is written.
    const size_t lastAt = n - kBlendChunk;
    // For 7 pixels, n is 21 and lastAt is 5: the loop writes bytes 0 to 15, then this chunk writes
    // 5 to 20. Bytes 5 to 15 get the same values twice; blended after the loop instead, they would
    // take the ink two times over.
    const BlendedChunk last =
        BlendChunk(p + lastAt, cov + lastAt, inkPattern + lastAt % kInkPeriod);
    for (size_t i = 0; i < lastAt; i += kBlendChunk) {
        const BlendedChunk c = BlendChunk(p + i, cov + i, inkPattern + i % kInkPeriod);
        std::memcpy(p + i, c.Bytes, kBlendChunk);
    }
    std::memcpy(p + lastAt, last.Bytes, kBlendChunk);
}

void TCanvas::FillRect(const TRect& r) {
    Target t;
    if (m_brush.Style() == bsClear || !BeginDraw(t))
        return;
    TColor rgb = ColorToRGB(m_brush.Color());
    // A region can give every row other columns, and a hatch changes from row to row, so neither
    // can use the row copy below.
    if (m_hasRegion || m_brush.Style() != bsSolid) {
        for (int y = r.Top; y < r.Bottom; ++y)
            BrushSpan(t, y, r.Left, r.Right, rgb);
        return;
    }
    // Without a region every row shows the same columns: fill one, copy it to the others.
    const int y0 = std::max(r.Top, t.clip.Top - m_origin.Y);
    const int y1 = std::min(r.Bottom, t.clip.Bottom - m_origin.Y);
    int x0 = r.Left, x1 = r.Right;
    // Visible narrows x0 and x1 as well as testing them; the rows copied below depend on these
    // narrowed columns.
    if (y0 >= y1 || !Visible(t, y0, x0, x1))
        return;
    FillSpan(t, y0, x0, x1, rgb);
    const std::ptrdiff_t at = std::ptrdiff_t(x0 + m_origin.X) * 3;
    const uint8_t* first = t.surface.Row(y0 + m_origin.Y) + at;
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(t.surface.Row(y + m_origin.Y) + at, first, size_t(x1 - x0) * 3);
}

const std::vector<int>* TCanvas::Dashes() const {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    // Null makes Stroke and LineTo take their solid paths.
    if (m_pen.Width() > 1)
        return nullptr;
    switch (m_pen.Style()) {
    case psDash:
        return &dash;
    case psDot:
        return &dot;
    case psDashDot:
        return &dashDot;
    case psDashDotDot:
        return &dashDotDot;
    default:
        return nullptr;
    }
}

void TCanvas::Stroke(const std::vector<TPoint>& points, bool closed, const raster::SpanSink& pen,
                     const raster::SpanSink& gap) {
    // An open stroke needs at least one point, or the subtraction wraps around. Closed, the modulo
    // below joins the last point to the first.
    const size_t edges = closed ? points.size() : points.size() - 1;
    const std::vector<int>* dashes = Dashes();
    if (!dashes) {
        for (size_t i = 0; i < edges; ++i)
            raster::Line(points[i], points[(i + 1) % points.size()], closed, m_pen.Width(), pen);
        return;
    }
    // Each pixel once, corners too: every edge leaves its end to the next.
    size_t part = 0;
    int left = (*dashes)[0];
    for (size_t i = 0; i < edges; ++i)
        raster::LinePixels(points[i], points[(i + 1) % points.size()], false, [&](int x, int y) {
            (part % 2 == 0 ? pen : gap)(y, x, x + 1);
            if (--left == 0) {
                part = (part + 1) % dashes->size();
                left = (*dashes)[part];
            }
        });
}

void TCanvas::LineTo(int x, int y) {
    Target t;
    TPoint from = m_penPos;
    // The position moves before the early returns, so a clear pen or an invisible surface still
    // advances it.
    m_penPos = {x, y};
    if (m_pen.Style() == psClear || !BeginDraw(t))
        return;
    TColor rgb = ColorToRGB(m_pen.Color());
    if (Dashes()) {
        const TColor gapRgb = ColorToRGB(m_brush.Color());
        const bool opaque = m_brush.Style() == bsSolid;
        Stroke(
            {from, {x, y}}, false, [&](int py, int x0, int x1) { FillSpan(t, py, x0, x1, rgb); },
            [&](int py, int x0, int x1) {
                if (opaque)
                    FillSpan(t, py, x0, x1, gapRgb);
            });
        return;
    }
    if (from.X == x && from.Y != y && m_pen.Width() <= 1 && !m_hasRegion) {
        // A thin vertical line (frames, bevels): one pixel a row, clipped once.
        int x0 = x, x1 = x + 1;
        // The end point stays out in both directions. From y 2 to 5 the limits are 2 and 5, rows 2
        // to 4; from 5 to 2 they are 3 and 6, rows 3 to 5.
        const int top = std::max(std::min(from.Y, y + 1), t.clip.Top - m_origin.Y);
        const int bottom = std::min(std::max(from.Y + 1, y), t.clip.Bottom - m_origin.Y);
        if (top >= bottom || !Visible(t, top, x0, x1))
            return;
        const std::ptrdiff_t at = std::ptrdiff_t(x + m_origin.X) * 3;
        for (int row = top; row < bottom; ++row) {
            uint8_t* p = t.surface.Row(row + m_origin.Y) + at;
            p[0] = GetBValue(rgb);
            p[1] = GetGValue(rgb);
            p[2] = GetRValue(rgb);
        }
        return;
    }
    raster::Line(from, {x, y}, false, m_pen.Width(),
                 [&](int py, int x0, int x1) { FillSpan(t, py, x0, x1, rgb); });
}

// Fill comes before outline because they share pixels and the pen must end on top. Both sinks
// refer to the local `t`, so the callbacks must be done with them when they return.
template <class Fill, class Outline> void TCanvas::FillAndOutline(Fill fill, Outline outline) {
    Target t;
    if (!BeginDraw(t))
        return;
    if (m_brush.Style() != bsClear)
        fill(raster::SpanSink([this, &t, rgb = ColorToRGB(m_brush.Color())](int y, int x0, int x1) {
            BrushSpan(t, y, x0, x1, rgb);
        }));
    if (m_pen.Style() == psClear)
        return;
    const bool opaque = m_brush.Style() == bsSolid;
    outline(raster::SpanSink([this, &t, rgb = ColorToRGB(m_pen.Color())](int y, int x0, int x1) {
                FillSpan(t, y, x0, x1, rgb);
            }),
            raster::SpanSink(
                [this, &t, opaque, rgb = ColorToRGB(m_brush.Color())](int y, int x0, int x1) {
                    if (opaque)
                        FillSpan(t, y, x0, x1, rgb);
                }));
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.empty())
        return;
    FillAndOutline([&](const raster::SpanSink& sink) { raster::FillPolygon(points, sink); },
                   [&](const raster::SpanSink& pen, const raster::SpanSink& gap) {
                       Stroke(points, true, pen, gap);
                   });
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    // Corners may come in any order. For (0, 0, 4, 3) the fill covers x 0 to 2 and y 0 to 1, and
    // the corner path runs from (0, 0) to (3, 2), so a pen of width 1 paints over the fill's left
    // column and top row.
    const TRect r = raster::Normalized({left, top, right, bottom});
    if (r.IsEmpty())
        return;
    // The outline runs through the centres of the outermost pixels; the fill is what lies
    // inside that path, so a clear pen leaves the right column and bottom row out.
    const std::vector<TPoint> corners{
        {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
    FillAndOutline(
        [&](const raster::SpanSink& sink) {
            for (int y = r.Top; y < r.Bottom - 1; ++y)
                sink(y, r.Left, r.Right - 1);
        },
        [&](const raster::SpanSink& pen, const raster::SpanSink& gap) {
            Stroke(corners, true, pen, gap);
        });
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    const TRect r = ShapeRect(left, top, right, bottom);
    // The gap sink goes unused here, as in Pie, since curves ignore the pen's dashes.
    FillAndOutline([&](const raster::SpanSink& sink) { raster::FillEllipse(r, sink); },
                   [&](const raster::SpanSink& pen, const raster::SpanSink&) {
                       raster::EllipseOutline(r, m_pen.Width(), pen);
                   });
}

void TCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
    const TRect r = ShapeRect(left, top, right, bottom);
    const TPoint from{x3, y3}, to{x4, y4};
    // Passed to FillPie as a limit in logical coordinates; the sink still clips each run. It asks
    // for the target once more than the other shapes do.
    const TRect visible = VisibleRect();
    FillAndOutline(
        [&](const raster::SpanSink& sink) { raster::FillPie(r, from, to, sink, &visible); },
        [&](const raster::SpanSink& pen, const raster::SpanSink&) {
            raster::PieOutline(r, from, to, m_pen.Width(), pen);
        });
}

void TCanvas::CopyRect(const TRect& destRect, TCanvas& source, const TRect& sourceRect) {
    Target t, s;
    // From the source only its surface and origin count: its clip does not limit which pixels are
    // read, though an empty one stops the copy here.
    if (destRect.IsEmpty() || sourceRect.IsEmpty() || !BeginDraw(t) || !source.BeginDraw(s))
        return;
    const int dw = destRect.Width(), dh = destRect.Height();
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    const TPoint so = source.m_origin;
    // Copying within one surface goes through a snapshot, so overlapping rectangles work.
    std::vector<uint8_t> snapshot;
    TPixelSurface src = s.surface;
    if (src.Bits == t.surface.Bits) {
        snapshot.assign(src.Bits, src.Bits + src.Stride * src.Height);
        src.Bits = snapshot.data();
    }
    if (dw == sw && dh == sh) {
        // A plain copy: source row and column follow the destination's by a fixed offset.
        const int offX = sourceRect.Left - destRect.Left + so.X;
        const int offY = sourceRect.Top - destRect.Top + so.Y;
        const int top = std::max(destRect.Top, -offY);
        const int bottom = std::min(destRect.Bottom, src.Height - offY);
        const int left = std::max(destRect.Left, -offX);
        const int right = std::min(destRect.Right, src.Width - offX);
        int rowTop = std::max(top, t.clip.Top - m_origin.Y);
        int rowEnd = std::min(bottom, t.clip.Bottom - m_origin.Y);
        // These tests together force offX to 0. `left` at or below 0 with left + offX == 0 makes
        // it at least 0, while `right` reaching the full width, yet capped at src.Width - offX,
        // makes it at most 0. Equal strides then let one copy span many rows, padding between them
        // included.
        if (!m_hasRegion && rowEnd > rowTop && left + m_origin.X <= t.clip.Left &&
            right + m_origin.X >= t.clip.Right && t.clip.Left == 0 &&
            t.clip.Right == t.surface.Width && src.Width == t.surface.Width &&
            src.Stride == t.surface.Stride && left + offX == 0 && m_origin.X == 0) {
            // Whole rows on both sides: one block, without the padding after the last row.
            std::memcpy(t.surface.Row(rowTop + m_origin.Y), src.Row(rowTop + offY),
                        size_t(src.Stride) * size_t(rowEnd - rowTop - 1) + size_t(src.Width) * 3);
            return;
        }
        // What Visible does per row, with the parts shared by every row taken out of the loop.
        const int colLeft = std::max(left, t.clip.Left - m_origin.X);
        const int colRight = std::min(right, t.clip.Right - m_origin.X);
        if (m_hasRegion) {
            rowTop = std::max(rowTop, m_region.Bounds().Top);
            rowEnd = std::min(rowEnd, m_region.Bounds().Bottom);
        }
        for (int y = rowTop; y < rowEnd; ++y) {
            int x0 = colLeft, x1 = colRight;
            if (m_hasRegion) {
                int r0, r1;
                if (!m_region.Row(y, r0, r1))
                    continue;
                x0 = std::max(x0, r0);
                x1 = std::min(x1, r1);
            }
            if (x1 > x0)
                std::memcpy(t.surface.Row(y + m_origin.Y) + std::ptrdiff_t(x0 + m_origin.X) * 3,
                            src.Row(y + offY) + std::ptrdiff_t(x0 + offX) * 3, size_t(x1 - x0) * 3);
        }
        return;
    }
    for (int y = destRect.Top; y < destRect.Bottom; ++y) {
        // Rounds down to the nearest source row: stretching 2 rows to 4 reads 0, 0, 1, 1. The
        // product is taken in 64 bits because two large int sizes could overflow.
        int sy = sourceRect.Top + int(int64_t(y - destRect.Top) * sh / dh) + so.Y;
        int x0 = destRect.Left, x1 = destRect.Right;
        if (sy < 0 || sy >= src.Height || !Visible(t, y, x0, x1))
            continue;
        uint8_t* d = t.surface.Row(y + m_origin.Y) + std::ptrdiff_t(x0 + m_origin.X) * 3;
        const uint8_t* srow = src.Row(sy);
        for (int x = x0; x < x1; ++x, d += 3) {
            int sx = sourceRect.Left + int(int64_t(x - destRect.Left) * sw / dw) + so.X;
            // Where there is no source column the destination pixel keeps its colour.
            if (sx >= 0 && sx < src.Width)
                std::memcpy(d, srow + std::ptrdiff_t(sx) * 3, 3);
        }
    }
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    TRect r{0, 0, bitmap.Width(), bitmap.Height()};
    // The rectangle is in the logical coordinates of the bitmap's own canvas, so an origin set
    // there shifts what is read.
    CopyRect({x, y, x + r.Right, y + r.Bottom}, bitmap.Canvas(), r);
}

TColor TCanvas::Pixel(int x, int y) {
    Target t;
    // Clip rectangle and region do not hide a pixel from reading, but an empty clip makes
    // BeginDraw fail and gives -1.
    if (!BeginDraw(t))
        return -1;
    int dx = x + m_origin.X, dy = y + m_origin.Y;
    if (dx < 0 || dy < 0 || dx >= t.surface.Width || dy >= t.surface.Height)
        return -1;
    const uint8_t* p = t.surface.Row(dy) + std::ptrdiff_t(dx) * 3;
    return RGB(p[2], p[1], p[0]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    Target t;
    if (BeginDraw(t))
        FillSpan(t, y, x, x + 1, ColorToRGB(color));
}

} // namespace kt
