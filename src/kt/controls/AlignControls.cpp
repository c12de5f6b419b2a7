// TWinControl::AlignControls: the children's Align and Anchors applied to the client area.
#include "kt/controls/WinControl.h"

#include <algorithm>

namespace kt {

namespace {

// Places stay within 2^30 pixels of the origin, so that adding a size never overflows.
constexpr int64_t kFarthest = int64_t(1) << 30;

int Place(int64_t v) {
    return int(std::clamp(v, -kFarthest, kFarthest));
}

struct TSpan {
    int64_t Start;
    int64_t Size;
};

// The place along one axis of an anchored control, from the distances it had to the near and
// far edge of its parent's client area when it was placed, its size, and the parent's size
// then and now.
TSpan AnchorSpan(bool toNear, bool toFar, int64_t near, int64_t far, int64_t size,
                 int64_t parentThen, int64_t parentNow) {
    if (toNear && toFar)
        return {near, std::max<int64_t>(0, parentNow - near - far)};
    if (toFar)
        return {parentNow - far - size, size};
    if (toNear || parentThen <= 0)
        return {near, size};
    // Neither edge: the centre keeps its place relative to the parent's size (rounded half
    // away from zero).
    const int64_t product = (2 * near + size) * parentNow;
    const int64_t doubleCentre =
        (product < 0 ? product - parentThen / 2 : product + parentThen / 2) / parentThen;
    return {(doubleCentre - size) / 2, size};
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
    // What is left of the client area; 64 bits, as many controls may add up to more than 2^31.
    int64_t left = client.Left, top = client.Top, right = client.Right, bottom = client.Bottom;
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
            const int w = c->Width(), h = c->Height(), largest = c->MaxExtent();
            const int width = int(std::clamp<int64_t>(right - left, 0, largest));
            const int height = int(std::clamp<int64_t>(bottom - top, 0, largest));
            switch (align) {
            case alTop:
                c->SetBounds(Place(left), Place(top), width, h);
                top += c->Height();
                break;
            case alBottom:
                c->SetBounds(Place(left), Place(bottom - h), width, h);
                bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(Place(left), Place(top), w, height);
                left += c->Width();
                break;
            case alRight:
                c->SetBounds(Place(right - w), Place(top), w, height);
                right -= c->Width();
                break;
            default:
                c->SetBounds(Place(left), Place(top), width, height);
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
        const int largest = c->MaxExtent();
        c->SetBounds(Place(x.Start), Place(y.Start), int(std::min<int64_t>(x.Size, largest)),
                     int(std::min<int64_t>(y.Size, largest)));
    }
}

} // namespace kt
