// The pictures a painter builds in Setup: the body and the strip of dials.
#include "kt/graphics/Gdi.h"
#include "kt/ktswitch/GraphicsHelper.h"
#include "kt/ktswitch/ktSwitchPainter.h"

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

std::unique_ptr<TBitmap> MakePicture(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    return bitmap;
}

} // namespace

void TktSwitchPainter::BuildBody() {
    const int w = m_width, h = m_height, a = m_digitAscent;
    const int h6 = h / 6, t = w / 3;
    TCanvas& c = m_bodyImage->Canvas();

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

    SmoothBitmap(*m_bodyImage);
}

void TktSwitchPainter::BuildDialStrip() {
    const int n = m_positionCount;
    const int stripWidth = m_dialStrip->Width(), ch = m_dialStrip->Height();
    const int cw = stripWidth / n, i = cw / 7;

    std::unique_ptr<TBitmap> pattern = MakePicture(cw, ch);
    std::unique_ptr<TBitmap> work = MakePicture(cw, ch);

    TCanvas& strip = m_dialStrip->Canvas();
    strip.Brush().SetColor(clBlack);
    strip.FillRect(Rect(0, 0, stripWidth, ch));

    TCanvas& p = pattern->Canvas();
    p.Brush().SetColor(clBlack);
    p.FillRect(Rect(0, 0, cw, ch));
    p.Brush().SetColor(clWhite);
    p.FillRect(Rect(0, ch / 2 - ch / 8, cw, ch / 2 + ch / 8));

    for (int g = 0; g < n; ++g) {
        work->Assign(*pattern);
        const DialTurn turn = TurnFor(g, n, m_hexadecimal);
        if (turn.kind == TurnKind::Rotate)
            RotateBitmap(*work, turn.angle, 0);
        else if (turn.kind == TurnKind::Transpose)
            TransposeBitmap(*work);

        TCanvas& wc = work->Canvas();
        wc.Pen().SetColor(clWhite);
        wc.Pen().SetWidth(2);
        wc.Brush().SetStyle(bsClear);
        wc.Ellipse(i, i, cw - i, ch - i);

        TRegionHandle region(
            CreateEllipticRgn(g * cw + i - 1, i - 1, (g + 1) * cw - i + 2, ch - i + 2));
        SelectClipRgn(strip.Handle(), region.Get());
        strip.CopyRect(Rect(g * cw, 0, (g + 1) * cw, ch), wc, Rect(0, 0, cw, ch));
        SelectClipRgn(strip.Handle(), nullptr);
    }

    SmoothBitmap(*m_dialStrip);
}

} // namespace kt
