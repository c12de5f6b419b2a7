// The pictures a painter builds: the body in Setup, each dial of the strip when first drawn.
#include "kt/graphics/Gdi.h"
#include "kt/graphics/Region.h"
#include "kt/ktswitch/GraphicsHelper.h"
#include "kt/ktswitch/RasterKernels.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace kt {

namespace {

enum class TurnKind { None, Rotate, Transpose };

struct DialTurn {
    TurnKind kind = TurnKind::None;
    int angle = 0;
};

// How the bar of the dial for position g is turned; the slot steps 270 / (n - 1) degrees per
// position, and a turn by θ looks the same as one by θ + 180.
DialTurn TurnFor(int g, int n, bool hexadecimal) {
    auto rotate = [n](int sweep) { return DialTurn{TurnKind::Rotate, sweep / (n - 1)}; };
    if (hexadecimal) {
        switch (g) {
        case 1:
        case 11:
            return rotate(270);
        case 2:
        case 12:
            return rotate(540);
        case 3:
        case 13:
            return rotate(810);
        case 4:
        case 14:
            return rotate(1080);
        case 5:
        case 15:
            return {TurnKind::Transpose, 0};
        case 6:
            return rotate(-1080);
        case 7:
            return rotate(-810);
        case 8:
            return rotate(-540);
        case 9:
            return rotate(-270);
        default:
            return {};
        }
    }
    switch (g) {
    case 1:
    case 7:
        return rotate(270);
    case 2:
    case 8:
        return rotate(540);
    case 3:
    case 9:
        return {TurnKind::Transpose, 0};
    case 4:
        return rotate(-540);
    case 5:
        return rotate(-270);
    default:
        return {};
    }
}

// Black, as every new bitmap is.
std::unique_ptr<TBitmap> MakePicture(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// The bar of a cw x ch dial turned by `turn` onto `cell`, whose pixel (0, 0) is the dial's
// pixel `at`: the pixels RotateBitmap or TransposeBitmap would give a picture holding a white
// band (rows ch / 2 - ch / 8 up to ch / 2 + ch / 8) on black, computed from the band's rule.
void DrawBar(TBitmap& cell, TPoint at, DialTurn turn, int cw, int ch) {
    const int bandTop = ch / 2 - ch / 8, bandBottom = ch / 2 + ch / 8;
    const auto inBand = [&](int y) { return y >= bandTop && y < bandBottom; };
    std::optional<raster_kernels::Rotation> rotation;
    if (turn.kind == TurnKind::Rotate)
        rotation.emplace(turn.angle, cw, ch);
    const int width = cell.Width();
    const size_t rowBytes = size_t(width) * 3;
    // Transposed, the band is the same columns on every row.
    const int bandLeft = std::clamp(bandTop - at.X, 0, width);
    const int bandRight = std::clamp(bandBottom - at.X, bandLeft, width);
    for (int r = 0; r < cell.Height(); ++r) {
        uint8_t* row = cell.ScanLine(r);
        const int y = r + at.Y;
        if (turn.kind == TurnKind::None) {
            std::memset(row, inBand(y) ? 0xFF : 0, rowBytes);
        } else if (turn.kind == TurnKind::Transpose) {
            std::memset(row, 0, rowBytes);
            std::memset(row + std::ptrdiff_t(bandLeft) * 3, 0xFF, size_t(bandRight - bandLeft) * 3);
        } else {
            for (int c = 0; c < width; ++c) {
                int sx = 0, sy = 0;
                const bool white = rotation->Source(c + at.X, y, sx, sy) && inBand(sy);
                std::memset(row + std::ptrdiff_t(c) * 3, white ? 0xFF : 0, 3);
            }
        }
    }
}

} // namespace

void TktSwitchPainter::BuildBody() {
    DrawBodyShapes(m_bodyImage->Canvas());
    SmoothBitmap(*m_bodyImage);
}

void TktSwitchPainter::DrawBodyShapes(TCanvas& c) const {
    const int w = m_width, h = m_height, a = m_digitAscent;
    const int h6 = h / 6, t = w / 3;

    c.Brush().SetColor(m_backgroundColor);
    c.FillRect(Rect(0, 0, w, h));

    // The cap, with a notch whose tip touches the cap's lower edge.
    c.Brush().SetColor(clWhite);
    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(2);
    c.Polygon({{1, h6}, {1, 0}, {t, 1}, {t + t / 2, h6}, {2 * t, 1}, {w - 1, 1}, {w - 1, h6}});

    // The shaft, down to the height of the dial's centre.
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(0, h6, w, h - w / 2));

    // Black on black: only the white outline shows, an arch one pixel above the digit.
    c.Pen().SetColor(clWhite);
    c.Pen().SetWidth(2);
    c.Pie(0, h - w - a - 1, w, h, w, h6, 0, h6);

    // The disc of the dial.
    c.Pen().SetColor(clBlack);
    c.Ellipse(0, h - w, w, h);
}

namespace {

// Draws the dials of a strip whose cells are cw x ch, one at a time.
class DialMaker {
public:
    DialMaker(int cw, int ch, int n, bool hexadecimal)
        : m_cw(cw), m_ch(ch), m_n(n), m_i(cw / 7), m_hexadecimal(hexadecimal),
          m_work(MakePicture(cw, ch)) {}

    // The dial of position g into the cell of `target` whose left edge is at x.
    void Draw(TCanvas& target, int x, int g) {
        DrawBar(*m_work, {0, 0}, TurnFor(g, m_n, m_hexadecimal), m_cw, m_ch);

        TCanvas& wc = m_work->Canvas();
        wc.Pen().SetColor(clWhite);
        wc.Pen().SetWidth(2);
        wc.Brush().SetStyle(bsClear);
        const int i = m_i, cw = m_cw, ch = m_ch;
        wc.Ellipse(i, i, cw - i, ch - i);

        TRegionHandle region(CreateEllipticRgn(x + i - 1, i - 1, x + cw - i + 2, ch - i + 2));
        SelectClipRgn(target.Handle(), region.Get());
        target.CopyRect(Rect(x, 0, x + cw, ch), wc, Rect(0, 0, cw, ch));
        SelectClipRgn(target.Handle(), nullptr);
    }

private:
    int m_cw, m_ch, m_n, m_i;
    bool m_hexadecimal;
    std::unique_ptr<TBitmap> m_work;
};

} // namespace

void TktSwitchPainter::BuildDialStrip() const {
    const int n = m_positionCount;
    const int stripWidth = m_dialStrip->Width(), ch = m_dialStrip->Height();
    const int cw = stripWidth / n;
    DialMaker dials(cw, ch, n, m_hexadecimal);

    TCanvas& strip = m_dialStrip->Canvas();
    strip.Brush().SetColor(clBlack);
    strip.FillRect(Rect(0, 0, stripWidth, ch));
    for (int g = 0; g < n; ++g)
        dials.Draw(strip, g * cw, g);
    SmoothBitmap(*m_dialStrip);
}

// The cell of one position in the strip, as BuildDialStrip makes it: a cell's dial stays
// inside its own columns, but smoothing reads one column of each neighbour, which holds a dial
// only where the inset (width / 7) is under 3.
TBitmap& TktSwitchPainter::BuildDial(int p) const {
    if (m_dials[size_t(p)])
        return *m_dials[size_t(p)];
    const int n = m_positionCount, cw = m_width, ch = m_width;
    const int left = p * cw - 1; // the strip's column of the scratch's first one
    std::unique_ptr<TBitmap> scratch = MakePicture(cw + 2, ch);
    DialMaker dials(cw, ch, n, m_hexadecimal);
    TCanvas& sc = scratch->Canvas();
    for (int g = p - 1; g <= p + 1; ++g)
        if (g >= 0 && g < n && (g == p || cw / 7 < 3))
            dials.Draw(sc, g * cw - left, g);
    // The strip's outer columns are left as drawn.
    std::vector<uint8_t> first, last;
    auto column = [&](int x, std::vector<uint8_t>& keep, bool save) {
        for (int y = 0; y < ch; ++y) {
            uint8_t* px = scratch->ScanLine(y) + x * 3;
            if (save)
                keep.insert(keep.end(), px, px + 3);
            else
                std::copy_n(keep.data() + y * 3, 3, px);
        }
    };
    if (p == 0)
        column(1, first, true);
    if (p == n - 1)
        column(cw, last, true);
    SmoothBitmap(*scratch);
    if (p == 0)
        column(1, first, false);
    if (p == n - 1)
        column(cw, last, false);
    std::unique_ptr<TBitmap> dial = MakePicture(cw, ch);
    for (int y = 0; y < ch; ++y)
        std::copy_n(scratch->ScanLine(y) + 3, size_t(cw) * 3, dial->ScanLine(y));
    m_dials[size_t(p)] = std::move(dial);
    return *m_dials[size_t(p)];
}

const TBitmap& TktSwitchPainter::DialStrip() const {
    if (m_withStrip && m_dialStrip->Width() == 0) {
        m_dialStrip->SetSize(m_positionCount * m_width, m_width);
        BuildDialStrip();
    }
    return *m_dialStrip;
}

void TktSwitchPainter::BuildDialCell(int32_t position) {
    if (position == m_cellPosition)
        return;
    // The cell with the columns next to it in the strip (black: the cells are wide enough for
    // margins of three), so that smoothing treats its edges as the strip's smoothing would;
    // the strip's own first and last columns stay unsmoothed, as there.
    const int n = m_positionCount, cw = m_width, ch = m_width;
    const int left = position > 0 ? 1 : 0, right = position < n - 1 ? 1 : 0;
    m_cellPosition = -1;
    m_dialCell->SetSize(left + cw + right, ch);
    TCanvas& cell = m_dialCell->Canvas();
    cell.Brush().SetColor(clBlack);
    cell.FillRect(Rect(0, 0, left + cw + right, ch));
    DialMaker(cw, ch, n, m_hexadecimal).Draw(cell, left, position);
    SmoothBitmap(*m_dialCell);
    m_cellLeft = left;
    m_cellPosition = position;
}

void TktSwitchPainter::DrawRawDialPart(TBitmap& cell, TPoint at, int32_t g) const {
    // As DialMaker draws a cell: the bar turned, the ring drawn on it, all of it seen through
    // the cell's circle on black.
    const int cw = m_width, ch = m_width, i = cw / 7;
    DrawBar(cell, at, TurnFor(g, m_positionCount, m_hexadecimal), cw, ch);

    TCanvas& wc = cell.Canvas();
    wc.SetOrigin({-at.X, -at.Y});
    wc.Pen().SetColor(clWhite);
    wc.Pen().SetWidth(2);
    wc.Brush().SetStyle(bsClear);
    wc.Ellipse(i, i, cw - i, ch - i);

    const TRegion circle = TRegion::Elliptic({i - 1, i - 1, cw - i + 2, ch - i + 2});
    for (int r = 0; r < cell.Height(); ++r) {
        uint8_t* row = cell.ScanLine(r);
        int x0 = 0, x1 = 0;
        if (!circle.Row(r + at.Y, x0, x1))
            x0 = x1 = at.X;
        x0 = std::clamp(x0 - at.X, 0, cell.Width());
        x1 = std::clamp(x1 - at.X, x0, cell.Width());
        std::memset(row, 0, size_t(x0) * 3);
        std::memset(row + std::ptrdiff_t(x1) * 3, 0, size_t(cell.Width() - x1) * 3);
    }
}

} // namespace kt
