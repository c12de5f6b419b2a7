/*
 * Sizes, shows and paints the hint's tooltip window. ActivateHint scales the font, stores and
 * measures the text, places the window and then shows it; Paint later draws the stored text.
 * Measuring and painting share the same line splitting, line height and padding, so a change to
 * one has to be made in the other.
 */
#include "kt/forms/HintWindow.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Screen.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <sstream>

namespace kt {

namespace {

constexpr int kPadding = 3;

// Splits at \n and drops a \r before it. Blank lines in the middle are kept, a final line break
// adds no line, and an empty text gives one empty line, so the window is at least one line high.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

} // namespace

const TClassInfo& THintWindow::StaticClass() {
    static const auto info = TClassBuilder<THintWindow>("THintWindow").Build();
    return *info;
}

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    m_controlStyle = TControlStyle{csOpaque};
    SetColor(clInfoBk);
    Font().SetColor(clInfoText);
    // Kept before any scaling, as the base from which FollowScreen computes each later height.
    m_fontHeight = Font().Height();
    FollowScreen();
}

void THintWindow::FollowScreen() {
    // The font of hints follows the screen's resolution, as forms read at it do.
    const int ppi = Screen->PixelsPerInch();
    if (ppi == m_pixelsPerInch)
        return;
    m_pixelsPerInch = ppi;
    // Scales from the 96 ppi height and not from the current one, so that rounding does not add up
    // over several changes. A height of -12 becomes -18 at 144 ppi.
    Font().SetHeight(MulDiv(m_fontHeight, ppi, 96));
}

void THintWindow::CreateParams(WindowSpec& spec) {
    TCustomControl::CreateParams(spec);
    spec.Kind = WindowKind::Tooltip;
}

void THintWindow::TextChanged() {
    if (TWindowHost* host = Host())
        host->SetTitle(Text());
    TCustomControl::TextChanged();
}

TRect THintWindow::CalcHintRect(const std::string& text) {
    TCanvas& c = Canvas();
    c.Font().Assign(Font());
    int width = 0;
    const auto lines = Lines(text);
    for (const std::string& line : lines)
        width = std::max(width, c.TextWidth(line));
    const int height = int(lines.size()) * c.TextHeight("0");
    // Text starts at kPadding + 1 from the left, hence the 2 extra pixels. Two lines of height 13,
    // the widest 100, need 108 by 32.
    return {0, 0, width + 2 * kPadding + 2, height + 2 * kPadding};
}

void THintWindow::ActivateHint(TPoint screenPos, const std::string& text) {
    // Has to come before CalcHintRect, which measures with the window's font.
    FollowScreen();
    SetText(text);
    const TRect size = CalcHintRect(text);
    // A window of its own: its bounds are its place on the screen, and the host follows them.
    SetBounds(screenPos.X, screenPos.Y, size.Width(), size.Height());
    HandleNeeded();
    TWindowHost* host = Host();
    // A new text may have the same size and place as the last one, so the repaint is asked for
    // explicitly.
    Invalidate();
    if (!m_active)
        host->ShowWindow(true);
    m_active = true;
}

// Hides the window but does not destroy it, so the next ActivateHint can show it again. Does
// nothing when no hint is active.
void THintWindow::ReleaseHandle() {
    if (!m_active)
        return;
    m_active = false;
    if (TWindowHost* host = Host())
        host->ShowWindow(false);
}

void THintWindow::Paint() {
    TCanvas& c = Canvas();
    const int w = Width(), h = Height();
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    c.Brush().SetColor(clWindowFrame);
    // The border is four filled strips, one pixel thick, just inside the client area.
    c.FillRect({0, 0, w, 1});
    c.FillRect({0, h - 1, w, h});
    c.FillRect({0, 0, 1, h});
    c.FillRect({w - 1, 0, w, h});
    c.Font().Assign(Font());
    // The clear brush keeps TextOut from painting a background behind the text; the solid style is
    // put back at the end.
    c.Brush().SetStyle(bsClear);
    const int lineHeight = c.TextHeight("0");
    int y = kPadding;
    for (const std::string& line : Lines(Text())) {
        c.TextOut(kPadding + 1, y, line);
        y += lineHeight;
    }
    c.Brush().SetStyle(bsSolid);
}

} // namespace kt
