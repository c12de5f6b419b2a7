// TWinControl::AlignControls: the children's Align and Anchors applied to the client area.
#include "controls/WinControl.h"

#include <algorithm>

namespace kt {

namespace {

struct TSpan {
    int Start;
    int Size;
};

// The place along one axis of an anchored control, from the distances it had to the near and
// far edge of its parent's client area when it was placed, its size, and the parent's size
// then and now.
TSpan AnchorSpan(bool toNear, bool toFar, int near, int far, int size, int parentThen,
                 int parentNow) {
    if (toNear && toFar)
        return {near, std::max(0, parentNow - near - far)};
    if (toFar)
        return {parentNow - far - size, size};
    if (toNear || parentThen <= 0)
        return {near, size};
    // Neither edge: the centre keeps its place relative to the parent's size.
    return {(MulDiv(2 * near + size, parentNow, parentThen) - size) / 2, size};
}

// Within one kind of alignment, controls keep the order in which they stand: the topmost
// alTop control goes first, the lowest alBottom one to the very bottom, and so on.
int StandingOrder(const TControl* c, TAlign align) {
    switch (align) {
    case alTop:
        return c->Top();
    case alBottom:
        return -(c->Top() + c->Height());
    case alLeft:
        return c->Left();
    case alRight:
        return -(c->Left() + c->Width());
    default:
        return 0;
    }
}

} // namespace

TAnchors AnchorsOfAlign(TAlign align) {
    switch (align) {
    case alTop:
        return {akLeft, akTop, akRight};
    case alBottom:
        return {akLeft, akRight, akBottom};
    case alLeft:
        return {akLeft, akTop, akBottom};
    case alRight:
        return {akTop, akRight, akBottom};
    case alClient:
        return {akLeft, akTop, akRight, akBottom};
    default:
        return {akLeft, akTop};
    }
}

void TWinControl::Realign() {
    if (!Loading())
        AlignControls();
}

void TWinControl::AlignControls() {
    if (m_aligning || m_controls.empty())
        return;
    m_aligning = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{m_aligning};
    // Handlers of the moves may add or remove controls; work on the list as it was.
    const std::vector<TControl*> controls(m_controls);
    const TRect client = ClientRect();
    TRect rest = client;
    std::vector<TControl*> group;
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        group.clear();
        for (TControl* c : controls)
            if (c->m_align == align && c->Visible())
                group.push_back(c);
        std::stable_sort(group.begin(), group.end(), [align](TControl* a, TControl* b) {
            return StandingOrder(a, align) < StandingOrder(b, align);
        });
        for (TControl* c : group) {
            const int w = c->Width(), h = c->Height();
            const int restWidth = std::max(0, rest.Width());
            const int restHeight = std::max(0, rest.Height());
            switch (align) {
            case alTop:
                c->SetBounds(rest.Left, rest.Top, restWidth, h);
                rest.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rest.Left, rest.Bottom - h, restWidth, h);
                rest.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rest.Left, rest.Top, w, restHeight);
                rest.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(rest.Right - w, rest.Top, w, restHeight);
                rest.Right -= c->Width();
                break;
            default:
                c->SetBounds(rest.Left, rest.Top, restWidth, restHeight);
                break;
            }
        }
    }
    const TAnchors unmoved{akLeft, akTop};
    for (TControl* c : controls) {
        const TAnchorPlace& p = c->m_anchorPlace;
        if (c->m_align != alNone || c->m_anchors == unmoved || !p.Valid)
            continue;
        const TAnchors a = c->m_anchors;
        const TSpan x = AnchorSpan(a.Contains(akLeft), a.Contains(akRight), p.Left, p.Right,
                                   c->Width(), p.ParentWidth, client.Width());
        const TSpan y = AnchorSpan(a.Contains(akTop), a.Contains(akBottom), p.Top, p.Bottom,
                                   c->Height(), p.ParentHeight, client.Height());
        c->SetBounds(x.Start, y.Start, x.Size, y.Size);
    }
}

} // namespace kt
