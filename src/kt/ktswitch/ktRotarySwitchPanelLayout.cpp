// The panel's layout: its size follows its content, and nothing else may change it.
#include "kt/ktswitch/ktRotarySwitchPanel.h"

#include "kt/graphics/Gdi.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cstdint>

namespace kt {

namespace {

// Arranging clears its flag however it ends.
struct TArranging {
    bool& flag;
    explicit TArranging(bool& f) : flag(f) { flag = true; }
    // Sets false rather than the former value, so two nested guards on one flag would end the
    // outer one early.
    ~TArranging() { flag = false; }
};

} // namespace

int TktRotarySwitchPanel::Place(int64_t v) {
    // Clamping happens in 64 bits before the narrowing; 2^30 plus a switch size of at most 32767
    // still fits an int.
    return int(std::clamp<int64_t>(v, -kFarthest, kFarthest));
}

TktRotarySwitchPanel::TLayout TktRotarySwitchPanel::Layout(TCanvas& canvas, int64_t W0, int64_t H0,
                                                           int64_t N) const {
    // 64-bit: margins, spacing and counts from a stream may be anything.
    const int64_t O = m_outerMargin, I = m_innerMargin, S = m_spacing;
    TLayout l;
    // The label font stays on the canvas afterwards. ArrangeSwitches passes the panel's own
    // canvas, and the number and caption drawing sets no font itself.
    canvas.Font().Assign(m_labels->Font());
    TEXTMETRIC tm;
    l.ascent = GetTextMetricsA(canvas.Handle(), &tm) ? int(tm.tmAscent) : canvas.TextHeight("1");
    const int64_t A = l.ascent;
    if (!m_labels->NumbersVisible()) {
        l.top = O;
        l.bottom = l.top + H0;
        l.height = l.bottom + O;
    } else if (m_labels->NumbersPosition() == npTop) {
        // With O 5, A 12, I 5 and H0 40, top is 22, bottom 62 and height 67.
        l.top = O + A + I;
        l.bottom = l.top + H0;
        l.height = l.bottom + O;
    } else {
        l.top = O;
        l.bottom = l.top + H0;
        l.height = l.bottom + A + I + O;
    }
    const int64_t T = canvas.TextWidth(m_labels->SwitchLabel());
    const bool onRight =
        m_labels->LabelPosition() == lpRightTop || m_labels->LabelPosition() == lpRightBottom;
    if (!m_labels->LabelVisible()) {
        l.left = O;
        // N switches have only N - 1 gaps, hence the - S: W0 40, S 2, N 4 and O 5 give 42 * 4 + 5
        // - 2 = 171.
        l.right = (W0 + S) * N + O - S;
        l.width = l.right + O;
    } else if (!onRight) {
        l.left = T + O + I;
        l.right = (W0 + S) * N + l.left - S;
        l.width = l.right + O;
    } else {
        l.left = O;
        l.right = (W0 + S) * N + l.left - S;
        l.width = T + l.right + I + O;
    }
    // Negative margins can push a size below 0. Only the size is limited here; callers pass the
    // edges through Place.
    l.width = std::clamp<int64_t>(l.width, 0, MaxExtent());
    l.height = std::clamp<int64_t>(l.height, 0, MaxExtent());
    return l;
}

TSize TktRotarySwitchPanel::ArrangedSize() const {
    TCanvas measure;
    // Same limits as the children get, so the result agrees with a later arrangement.
    const auto clampSize = [](int v) { return int64_t(std::clamp(v, 0, kMaxSwitchSize)); };
    const TLayout l = Layout(measure, clampSize(m_switches->Width()),
                             clampSize(m_switches->Height()), m_numSwitches);
    return {int(l.width), int(l.height)};
}

void TktRotarySwitchPanel::ArrangeSwitches() {
    if (!HandleAllocated() || Loading() || !Parent())
        return;
    const int count = m_switchList.Count();
    TLayout l;
    {
        // CanResize accepts a size only while this guard lives, so SetHeight and SetWidth must
        // stay inside the block.
        TArranging arranging(m_arranging);
        const int64_t W0 = count > 0 ? Switch(0)->Width() : 0;
        const int64_t H0 = count > 0 ? Switch(0)->Height() : 0;
        l = Layout(Canvas(), W0, H0, count);
        m_numberAscent = l.ascent;
        m_switchesTop = Place(l.top);
        m_switchesBottom = Place(l.bottom);
        m_switchesLeft = Place(l.left);
        m_switchesRight = Place(l.right);
        SetHeight(int(l.height));
        SetWidth(int(l.width));
    }
    const int64_t S = m_spacing;
    for (int i = 0; i < count; ++i) {
        TktRotarySwitch* sw = Switch(i);
        // The sum is 64-bit until Place. With width 40, S 2 and left 5, switch 3 starts at 131 and
        // ends at 171, the right edge from Layout.
        sw->SetBounds(Place((sw->Width() + S) * i + l.left), m_switchesTop, sw->Width(),
                      sw->Height());
    }
    Invalidate();
}

bool TktRotarySwitchPanel::CanResize(int&, int&) {
    return m_arranging;
}

void TktRotarySwitchPanel::ChangeScale(int M, int D) {
    TCustomControl::ChangeScale(M, D);
    if (M == D)
        return;
    // Margins and spacing are written directly, bypassing the setters that arrange the panel.
    // MulDiv rounds to nearest: 5 at 144 / 96 becomes 8.
    m_innerMargin = MulDiv(m_innerMargin, M, D);
    m_labels->Font().SetSize(MulDiv(m_labels->Font().Size(), M, D));
    m_outerMargin = MulDiv(m_outerMargin, M, D);
    m_spacing = MulDiv(m_spacing, M, D);
    m_switches->SetHeight(MulDiv(m_switches->Height(), M, D));
    m_switches->SetWidth(MulDiv(m_switches->Width(), M, D));
}

} // namespace kt
