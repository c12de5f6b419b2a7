#pragma once
// The per-pixel rules of the raster operations (GraphicsHelper.h), shared by the operations on
// whole bitmaps and by the painter, which applies them to parts of pictures too large to hold.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kt::raster_kernels {

// One byte of a smoothed pixel from its four neighbours and itself: the full sum over 8 is
// exact in floating point, so rounding it half to even equals rounding (neighbours / 8 +
// centre / 2). Without a branch or comparison, so that loops of it vectorise: adding 3 plus the
// quotient's low bit carries into the quotient exactly where the rest is over 4, or 4 with the
// quotient odd.
inline uint8_t Smoothed(int up, int down, int left, int right, int centre) {
    const int sum = up + down + left + right + 4 * centre;
    return uint8_t((sum + 3 + ((sum >> 3) & 1)) >> 3);
}

// Bytes [from, to) of a smoothed row: `mid` is the row's own pixels, `up` and `down` the rows
// above and below (the original pixels; none of them is `out`).
inline void SmoothRow(const uint8_t* __restrict up, const uint8_t* __restrict mid,
                      const uint8_t* __restrict down, uint8_t* __restrict out, int from, int to) {
    for (int i = from; i < to; ++i)
        out[i] = Smoothed(up[i], down[i], mid[i - 3], mid[i + 3], mid[i]);
}

/// Where a pixel of a w x h bitmap turned by `degrees` takes its colour from.
class Rotation {
public:
    /// The turn by `degrees` about the centre of a w x h bitmap.
    Rotation(int32_t degrees, int w, int h) : m_w(w), m_h(h) {
        const float a = float(-double(degrees) * std::numbers::pi / 180.0);
        m_s = float(std::sin(double(a)));
        m_c = float(std::cos(double(a)));
        m_cx = float(w / 2.0);
        m_cy = float(h / 2.0);
    }
    /// The source pixel of (x, y); false where there is none (the fill colour).
    bool Source(int x, int y, int& sx, int& sy) const {
        const double dy = double(y) - double(m_cy);
        const double dx = double(x) - double(m_cx);
        const double sxf = (dx * double(m_c) + double(m_cx)) - dy * double(m_s);
        const double syf = (dx * double(m_s) + double(m_cy)) + dy * double(m_c);
        // trunc(v) is in 0 .. n - 1 exactly where v is in (-1, n), and int(v) truncates: the
        // test of the truncated values without computing them.
        if (!(syf > -1 && syf < m_h && sxf > -1 && sxf < m_w))
            return false;
        sx = int(sxf);
        sy = int(syf);
        return true;
    }

private:
    int m_w, m_h;
    float m_s = 0, m_c = 1, m_cx = 0, m_cy = 0;
};

} // namespace kt::raster_kernels
