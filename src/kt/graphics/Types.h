#pragma once
// Geometry value types. A rectangle's right column and bottom row lie outside it.
#include "kt/Export.h"

namespace kt {

struct KT_API TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct KT_API TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct KT_API TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    // The rectangle moved by dx, dy.
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // The smallest rectangle holding both; an empty one adds nothing, two give an empty (all
    // zero) rectangle.
    TRect Union(const TRect& r) const {
        if (r.IsEmpty())
            return IsEmpty() ? TRect{} : *this;
        if (IsEmpty())
            return r;
        return {Left < r.Left ? Left : r.Left, Top < r.Top ? Top : r.Top,
                Right > r.Right ? Right : r.Right, Bottom > r.Bottom ? Bottom : r.Bottom};
    }
    // The overlap of both; empty (all zero) when they do not meet.
    TRect Intersect(const TRect& r) const {
        const TRect o{Left > r.Left ? Left : r.Left, Top > r.Top ? Top : r.Top,
                      Right < r.Right ? Right : r.Right, Bottom < r.Bottom ? Bottom : r.Bottom};
        return o.IsEmpty() ? TRect{} : o;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}
inline TPoint Point(int x, int y) {
    return {x, y};
}

// GDI's name for a.Intersect(b).
inline TRect IntersectRect(const TRect& a, const TRect& b) {
    return a.Intersect(b);
}

} // namespace kt
