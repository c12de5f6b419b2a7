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
    ~TArranging() { flag = false; }
};

} // namespace

int TktRotarySwitchPanel::Place(int64_t v) {
    return int(std::clamp<int64_t>(v, -kFarthest, kFarthest));
}

void TktRotarySwitchPanel::ArrangeSwitches() {
    if (!HandleAllocated() || Loading() || !Parent())
        return;
    const int count = m_switchList.Count();
    // 64-bit: margins, spacing and counts from a stream may be anything.
    const int64_t O = m_outerMargin, I = m_innerMargin, S = m_spacing, N = count;
    int64_t top, bottom, height, left, right, width;
    {
        TArranging arranging(m_arranging);
        Canvas().Font().Assign(m_labels->Font());
        TEXTMETRIC tm;
        m_numberAscent =
            GetTextMetricsA(Canvas().Handle(), &tm) ? int(tm.tmAscent) : Canvas().TextHeight("1");
        const int64_t A = m_numberAscent;
        const int64_t W0 = count > 0 ? Switch(0)->Width() : 0;
        const int64_t H0 = count > 0 ? Switch(0)->Height() : 0;

        if (!m_labels->NumbersVisible()) {
            top = O;
            bottom = top + H0;
            height = bottom + O;
        } else if (m_labels->NumbersPosition() == npTop) {
            top = O + A + I;
            bottom = top + H0;
            height = bottom + O;
        } else {
            top = O;
            bottom = top + H0;
            height = bottom + A + I + O;
        }
        const int64_t T = Canvas().TextWidth(m_labels->SwitchLabel());
        const bool onRight =
            m_labels->LabelPosition() == lpRightTop || m_labels->LabelPosition() == lpRightBottom;
        if (!m_labels->LabelVisible()) {
            left = O;
            right = (W0 + S) * N + O - S;
            width = right + O;
        } else if (!onRight) {
            left = T + O + I;
            right = (W0 + S) * N + left - S;
            width = right + O;
        } else {
            left = O;
            right = (W0 + S) * N + left - S;
            width = T + right + I + O;
        }
        m_switchesTop = Place(top);
        m_switchesBottom = Place(bottom);
        m_switchesLeft = Place(left);
        m_switchesRight = Place(right);
        SetHeight(int(std::clamp<int64_t>(height, 0, MaxExtent())));
        SetWidth(int(std::clamp<int64_t>(width, 0, MaxExtent())));
    }
    for (int i = 0; i < count; ++i) {
        TktRotarySwitch* sw = Switch(i);
        sw->SetBounds(Place((sw->Width() + S) * i + left), m_switchesTop, sw->Width(),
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
    m_innerMargin = MulDiv(m_innerMargin, M, D);
    m_labels->Font().SetSize(MulDiv(m_labels->Font().Size(), M, D));
    m_outerMargin = MulDiv(m_outerMargin, M, D);
    m_spacing = MulDiv(m_spacing, M, D);
    m_switches->SetHeight(MulDiv(m_switches->Height(), M, D));
    m_switches->SetWidth(MulDiv(m_switches->Width(), M, D));
}

} // namespace kt
