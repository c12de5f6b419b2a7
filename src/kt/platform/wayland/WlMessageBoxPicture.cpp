/*
 * Lays out a message text and an OK button by the font's own measures and paints them into a
 * bitmap. The constructor measures on a throwaway bitmap, wraps and cuts the text, and fixes the
 * box's size and the button's rectangle; painting and the hit test only read what it stored.
 * Measuring and painting set the font up through the same helper, so the measured widths hold for
 * what is drawn.
 */
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Color.h"
#include "kt/platform/MessageText.h"
#include "kt/platform/wayland/WlMessageBox.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace kt {

namespace {

constexpr int kMaxColumns = 80; // wider lines are wrapped
constexpr int kTextPixels = 11; // the desktop's 8 points, at 1
const std::string kOk = "OK";

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        AppendUtf8(out, c);
    return out;
}

void UseFont(TCanvas& c, double scale) {
    // Rounded to whole pixels: at scale 1.5, 16.5 becomes a height of -17.
    c.Font().SetHeight(-int(std::lround(kTextPixels * scale)));
    c.Font().SetColor(clBtnText);
}

} // namespace

WlMessageBoxPicture::WlMessageBoxPicture(const std::string& text, double scale, int maxWidth,
                                         int maxHeight)
    : m_scale(scale) {
    TBitmap probe;
    probe.SetSize(1, 1);
    TCanvas& c = probe.Canvas();
    UseFont(c, scale);
    // The line height stays 0 here, which is what HasFont tests; width and height stay 0 too.
    if (!c.FontFace())
        return;
    const auto device = [scale](int logical) { return int(std::lround(logical * scale)); };
    m_lineHeight = c.TextHeight("Ag") + device(2);
    m_margin = m_lineHeight;
    const int buttonWidth = std::max(c.TextWidth(kOk) + 2 * m_margin, 5 * m_lineHeight);
    const int buttonHeight = m_lineHeight + device(10);
    // The inner max keeps the upper bound from falling below buttonWidth on a narrow output, as
    // std::clamp needs. With an "n" of 6 pixels, a margin of 15 and an output of 300, 480 is
    // brought down to 240.
    const int wrap = std::clamp(kMaxColumns * c.TextWidth("n"), buttonWidth,
                                std::max(buttonWidth, maxWidth - 4 * m_margin));
    const std::vector<std::u32string> lines =
        WrapMessageText(DecodeUtf8Lossy(text), wrap, [&](char32_t ch) {
            return c.TextWidth(Utf8(std::u32string_view(&ch, 1)));
        });
    // Lines that the output has no room for are cut.
    const int room = maxHeight - 5 * m_margin - buttonHeight;
    // At least one line is kept, even where the room is negative. A height of 768, margins and
    // lines of 15 and a button of 25 leave 668 pixels, so 44 lines.
    const size_t maxLines = size_t(std::max(1, room / m_lineHeight));
    int textWidth = 0;
    for (size_t i = 0; i < lines.size() && i < maxLines; ++i) {
        m_lines.push_back(Utf8(lines[i]));
        if (i + 1 == maxLines && lines.size() > maxLines)
            m_lines.back() += "...";
        // Measured with the dots added, which may take the last line past the wrap width: the box
        // grows to hold it.
        textWidth = std::max(textWidth, c.TextWidth(m_lines.back()));
    }
    m_width = std::max(textWidth, 3 * buttonWidth) + 2 * m_margin;
    const int textHeight = int(m_lines.size()) * m_lineHeight;
    m_button = {(m_width - buttonWidth) / 2, m_margin + textHeight + m_margin, buttonWidth,
                buttonHeight};
    m_height = m_button.Y + buttonHeight + m_margin * 2 / 3;
}

bool WlMessageBoxPicture::OnButton(int x, int y) const {
    const PlatformRect& b = m_button;
    // The right and bottom edges are outside: a button at 100, 75 wide, takes 100 to 174.
    return x >= b.X && y >= b.Y && x < b.X + b.W && y < b.Y + b.H;
}

// A push button as the desktop draws its default one: a dark frame, raised, or sunk while it
// is pressed with the pointer on it.
void WlMessageBoxPicture::Paint(TBitmap& picture, bool sunk) const {
    picture.SetSize(std::max(1, m_width), std::max(1, m_height));
    TCanvas& c = picture.Canvas();
    c.Pen().SetStyle(psClear);
    const auto fill = [&](TColor color, int x, int y, int w, int h) {
        c.Brush().SetColor(color);
        c.FillRect({x, y, x + w, y + h});
    };
    fill(clBtnFace, 0, 0, picture.Width(), picture.Height());
    if (!HasFont())
        return;
    UseFont(c, m_scale);
    // A clear brush lets the text stand on the face already filled; the fills for the button need
    // it solid again.
    c.Brush().SetStyle(bsClear);
    int y = m_margin;
    for (const std::string& line : m_lines) {
        c.TextOut(m_margin, y, line);
        y += m_lineHeight;
    }
    c.Brush().SetStyle(bsSolid);
    const int t = std::max(1, int(std::lround(m_scale)));
    const PlatformRect& b = m_button;
    fill(clBlack, b.X, b.Y, b.W, b.H);
    if (sunk) {
        fill(clBtnShadow, b.X + t, b.Y + t, b.W - 2 * t, b.H - 2 * t);
        fill(clBtnFace, b.X + 2 * t, b.Y + 2 * t, b.W - 4 * t, b.H - 4 * t);
    } else {
        // Each fill leaves a rim of the one before. With t = 1 and a width of 75, column 1 stays
        // highlight, 72 shadow and 73 dark shadow, inside the black frame at 0 and 74.
        fill(cl3DDkShadow, b.X + t, b.Y + t, b.W - 2 * t, b.H - 2 * t);
        fill(clBtnHighlight, b.X + t, b.Y + t, b.W - 3 * t, b.H - 3 * t);
        fill(clBtnShadow, b.X + 2 * t, b.Y + 2 * t, b.W - 4 * t, b.H - 4 * t);
        fill(clBtnFace, b.X + 2 * t, b.Y + 2 * t, b.W - 5 * t, b.H - 5 * t);
    }
    const int shift = sunk ? t : 0;
    c.Brush().SetStyle(bsClear);
    c.TextOut(b.X + (b.W - c.TextWidth(kOk)) / 2 + shift,
              b.Y + (b.H - c.TextHeight(kOk)) / 2 + shift, kOk);
    c.Brush().SetStyle(bsSolid);
}

} // namespace kt
