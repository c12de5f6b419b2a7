#pragma once
// Clip regions. An elliptic region holds the pixels whose centres lie inside the ellipse
// inscribed in its rectangle (right and bottom edges exclusive), the same pixels that a filled
// Ellipse of that rectangle covers: one run of pixels per row.
#include "kt/Export.h"
#include "kt/graphics/Types.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace kt {

class KT_API TRegion {
public:
    TRegion() = default;
    static TRegion Elliptic(const TRect& r);

    bool IsEmpty() const { return m_rows.empty(); }
    // The smallest rectangle holding every pixel of the region.
    TRect Bounds() const { return m_bounds; }
    // The run x0 <= x < x1 of row y; false when the row holds no pixel.
    bool Row(int y, int& x0, int& x1) const {
        if (y < m_top || y >= m_top + int(m_rows.size()))
            return false;
        const auto& run = m_rows[size_t(y - m_top)];
        x0 = run.first;
        x1 = run.second;
        return x1 > x0;
    }
    bool Contains(int x, int y) const {
        int x0, x1;
        return Row(y, x0, x1) && x >= x0 && x < x1;
    }
    // True when both were made from the same ellipse: a region does not change once made, so
    // they hold the same pixels, and copying one over the other can be skipped.
    bool SameShape(const TRegion& other) const {
        return m_elliptic && other.m_elliptic && m_ellipse == other.m_ellipse;
    }

private:
    bool m_elliptic = false;
    TRect m_ellipse; // the rectangle Elliptic was given
    int m_top = 0;
    std::vector<std::pair<int, int>> m_rows;
    TRect m_bounds;
};

} // namespace kt
