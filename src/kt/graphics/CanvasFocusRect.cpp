#include "kt/graphics/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace kt {

void TCanvas::InvertDotsSpan(const Target& t, int y, int x0, int x1) {
    if (!Visible(t, y, x0, x1))
        return;
    const int sy = y + m_origin.Y;
    int sx = x0 + m_origin.X;
    sx += (sx + sy) & 1; // the first dot of the run
    uint8_t* row = t.surface.Row(sy);
    for (const int end = x1 + m_origin.X; sx < end; sx += 2) {
        uint8_t* p = row + std::ptrdiff_t(sx) * 3;
        p[0] = uint8_t(~p[0]);
        p[1] = uint8_t(~p[1]);
        p[2] = uint8_t(~p[2]);
    }
}

void TCanvas::DrawFocusRect(const TRect& r) {
    Target t;
    if (r.IsEmpty() || !BeginDraw(t))
        return;
    // Each pixel of the frame once, or a thin frame would invert some twice.
    InvertDotsSpan(t, r.Top, r.Left, r.Right);
    if (r.Bottom - 1 > r.Top)
        InvertDotsSpan(t, r.Bottom - 1, r.Left, r.Right);
    // Only the rows that can show: a rectangle may reach far outside the surface.
    const int y0 = int(std::max<int64_t>(int64_t(r.Top) + 1, int64_t(t.clip.Top) - m_origin.Y));
    const int y1 =
        int(std::min<int64_t>(int64_t(r.Bottom) - 1, int64_t(t.clip.Bottom) - m_origin.Y));
    for (int y = y0; y < y1; ++y) {
        InvertDotsSpan(t, y, r.Left, r.Left + 1);
        if (r.Right - 1 > r.Left)
            InvertDotsSpan(t, y, r.Right - 1, r.Right);
    }
}

} // namespace kt
