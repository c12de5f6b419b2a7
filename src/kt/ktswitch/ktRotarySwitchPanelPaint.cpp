// The panel's own picture: face and bevel, the switch numbers, the caption. The switches draw
// themselves, each through the panel's painter.
#include "kt/ktswitch/ktRotarySwitchPanel.h"

#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <optional>

namespace kt {

void TktRotarySwitchPanel::Paint() {
    if (Loading())
        return;
    const TktRotarySwitchPanelParams& p = *m_panelParams;
    DrawPanelFrame(Canvas(), 0, 0, Width() - 1, Height() - 1, p.BorderStyle(),
                   p.BrightHighlightColor(), p.DarkShadowColor(), p.FaceColor(), p.HighlightColor(),
                   p.ShadowColor());
    DrawNumbers();
    DrawSwitchLabel();
}

void TktRotarySwitchPanel::DrawNumbers() {
    if (!m_labels->NumbersVisible())
        return;
    const int y = m_labels->NumbersPosition() == npTop
                      ? m_outerMargin
                      : Place(int64_t(m_switchesBottom) + m_innerMargin);
    // The frame was just drawn, so the clip is the area being painted (window coordinates).
    const std::optional<TRect>& clip = Canvas().ClipRect();
    const TPoint origin = Canvas().Origin();
    const int count = std::min(m_numSwitches, m_switchList.Count());
    // How far a number may reach beyond its switch on either side: no number is wider than the
    // widest digit times the digits of the last, and no glyph overhangs its cell by more than
    // the font's height. Numbers that cannot reach the area being painted are skipped unmeasured.
    int64_t reach = 0;
    if (clip) {
        int64_t digit = 0;
        for (char d = '0'; d <= '9'; ++d)
            digit = std::max<int64_t>(digit, Canvas().TextWidth(std::string(1, d)));
        reach = digit * int64_t(IntToStr(count).size()) + Canvas().TextHeight("0");
    }
    for (int i = 0; i < count; ++i) {
        const int64_t w = Switch(i)->Width();
        const int64_t cellLeft = i * (w + m_spacing) + m_switchesLeft;
        if (clip && (cellLeft - reach > clip->Right - origin.X ||
                     cellLeft + w + reach < clip->Left - origin.X))
            continue;
        const std::string text = IntToStr(i + 1);
        const int64_t t = Canvas().TextWidth(text);
        Canvas().TextOut(Place((w - t) / 2 + cellLeft), y, text);
    }
}

void TktRotarySwitchPanel::DrawSwitchLabel() {
    if (!m_labels->LabelVisible())
        return;
    const std::string& caption = m_labels->SwitchLabel();
    const int64_t h = Canvas().TextHeight(caption);
    int64_t x = m_outerMargin;
    int64_t y = m_switchesTop;
    switch (m_labels->LabelPosition()) {
    case lpLeftTop:
        break;
    case lpLeftBottom:
        y = m_switchesBottom - h;
        break;
    case lpRightTop:
        x = int64_t(m_switchesRight) + m_innerMargin;
        break;
    case lpRightBottom:
        x = int64_t(m_switchesRight) + m_innerMargin;
        y = m_switchesBottom - h;
        break;
    }
    Canvas().TextOut(Place(x), Place(y), caption);
}

void TktRotarySwitchPanel::PaintSwitch(TObject* sender) {
    // The switch's own canvas: it is bound to the switch and limited to what is being painted.
    auto* sw = dynamic_cast<TktRotarySwitch*>(sender);
    if (sw && m_painter)
        m_painter->DrawSwitch(sw->Canvas(), 0, 0, sw->Position());
}

} // namespace kt
