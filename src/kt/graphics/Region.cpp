/*
 * Builds an elliptic region from the rasterizer's row runs and derives its bounds from them, so
 * clipping matches filled ellipses.
 */
#include "kt/graphics/Region.h"

#include "kt/graphics/Rasterizer.h"

#include <algorithm>

namespace kt {

TRegion TRegion::Elliptic(const TRect& r) {
    TRegion region;
    region.m_elliptic = true;
    region.m_ellipse = r;
    raster::EllipseRuns(r, region.m_top, region.m_rows);
    if (region.m_rows.empty())
        return region;
    region.m_bounds = {region.m_rows[0].first, region.m_top, region.m_rows[0].second,
                       region.m_top + int(region.m_rows.size())};
    // Rows without pixels hold the run (0, 0), which would wrongly pull Left or Right towards 0.
    for (const auto& [x0, x1] : region.m_rows)
        if (x1 > x0) {
            region.m_bounds.Left = std::min(region.m_bounds.Left, x0);
            region.m_bounds.Right = std::max(region.m_bounds.Right, x1);
        }
    return region;
}

} // namespace kt
