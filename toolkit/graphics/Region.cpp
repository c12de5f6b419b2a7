/*
 * Builds an elliptic region as one span per row, from the spans the rasterizer reports.
 */
#include "graphics/Region.h"

#include "graphics/Rasterizer.h"

#include <algorithm>

namespace kt {

TRegion TRegion::Elliptic(const TRect& r) {
    TRegion region;
    bool first = true;
    raster::FillEllipse(r, [&](int y, int x0, int x1) {
        if (first) {
            region.m_top = y;
            region.m_bounds = {x0, y, x1, y + 1};
            first = false;
        }
        // Relies on rows arriving top to bottom: with m_top 10, row 12 becomes index 2, the last.
        region.m_rows.resize(size_t(y - region.m_top + 1));
        region.m_rows.back() = {x0, x1};
        region.m_bounds.Left = std::min(region.m_bounds.Left, x0);
        region.m_bounds.Right = std::max(region.m_bounds.Right, x1);
        region.m_bounds.Bottom = y + 1;
    });
    return region;
}

} // namespace kt
