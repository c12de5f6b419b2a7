/*
 * Gives a control children, a handle, keyboard focus and a repaint pass. Children sit in
 * m_controls, the windowed ones also in m_tabList, whose order is the tab order. Only a control
 * without a parent owns a TWindowHost; the others hold just a handle flag and reach the host
 * through Host(). Handles are made from parent to child and taken down from child to parent.
 * InvalidateRect gathers pending areas in m_updateRect and marks the ancestors, and PaintTree
 * later follows those marks down, erasing and painting.
 */
#include "kt/controls/WinControl.h"

#include "kt/classes/ClassBuilder.h"

#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"
#include "kt/graphics/Canvas.h"

#include <algorithm>

namespace kt {

namespace {
// Children usually leave in the reverse order of their coming: look from the end.
template <class T> void EraseLast(std::vector<T*>& list, const void* item) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == item) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            return;
        }
}
} // namespace

const TClassInfo& TWinControl::StaticClass() {
    using C = TWinControl;
    static const auto info =
        TClassBuilder<C>("TWinControl")
            .Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1)
            .Unpublished()
            .Boolean("TabStop", &C::TabStop, &C::SetTabStop, false)
            .Unpublished()
            .Boolean("DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered, false)
            .Unpublished()
            .Event("OnEnter", &C::OnEnter)
            .Unpublished()
            .Event("OnExit", &C::OnExit)
            .Unpublished()
            .Event("OnKeyDown", &C::OnKeyDown)
            .Unpublished()
            .Event("OnKeyPress", &C::OnKeyPress)
            .Unpublished()
            .Event("OnKeyUp", &C::OnKeyUp)
            .Unpublished()
            .Build();
    return *info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    m_windowed = true;
}

TWinControl::~TWinControl() {
    // Leave the parent while this is still a windowed control, so its tab list lets go too.
    if (m_parent)
        m_parent->RemoveControl(this);
    // With a parent, RemoveControl has already done this; a top-level control still holds its host
    // here. The children must still be in the tab list for their handles to go too.
    DestroyHandle();
    // Children are freed by their owners; here they only lose their parent.
    while (!m_controls.empty())
        RemoveControl(m_controls.back());
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return m_controls[size_t(index)];
}

// The control must already have left any earlier parent, since only this parent's lists are
// changed here.
void TWinControl::InsertControl(TControl* control) {
    m_controls.push_back(control);
    control->m_parent = this;
    control->Placed();
    if (auto* win = AsWinControl(control)) {
        // A tab order set without a parent was parked here. It is applied after the control joins
        // the list, because SetTabOrder looks up its current place there; a negative value leaves
        // it last.
        const TTabOrder wanted = win->m_pendingTabOrder;
        m_tabList.push_back(win);
        if (wanted >= 0)
            win->SetTabOrder(wanted);
        if (HandleAllocated() && win->Visible())
            win->HandleNeeded();
    }
    control->ParentFontChanged();
    control->ParentColorChanged();
    control->ParentShowHintChanged();
    control->Invalidate();
    ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    if (TWindowHost* host = Host())
        host->ControlGone(control);
    if (auto* win = AsWinControl(control)) {
        // Must come before m_parent is cleared: DestroyWnd finds the host by way of the top-level
        // control.
        win->DestroyHandle();
        // Otherwise a later insertion would apply an old position instead of putting the control
        // last.
        win->m_pendingTabOrder = -1;
        EraseLast(m_tabList, win);
    }
    if (control->Visible())
        InvalidateRect(control->BoundsRect(), true);
    EraseLast(m_controls, control);
    control->m_parent = nullptr;
    // A control with alNone leaves no aligned space to hand out, and a parent being destroyed
    // needs no new layout.
    if (control->Align() != alNone && !Destroying())
        Realign();
    ControlsChanged();
}

TTabOrder TWinControl::TabOrder() const {
    if (!m_parent)
        return m_pendingTabOrder;
    // From the end: a control read from a stream asks for its place just after it joined.
    auto& list = m_parent->m_tabList;
    auto it = std::find(list.rbegin(), list.rend(), this);
    // Turns the reverse position into an index: for the first of three entries, rend() - it is 1,
    // which gives 0. A control missing from the list would give -1.
    return TTabOrder(list.rend() - it - 1);
}

void TWinControl::SetTabOrder(TTabOrder value) {
    if (!m_parent) {
        m_pendingTabOrder = value;
        return;
    }
    auto& list = m_parent->m_tabList;
    const TTabOrder count = TTabOrder(list.size());
    // Values out of range mean the last place: with four entries, both -1 and 9 become 3.
    const TTabOrder target = value < 0 || value >= count ? count - 1 : value;
    const TTabOrder current = TabOrder();
    if (current == target)
        return;
    // The target is the index after the move: taking A from [A, B, C, D] to 2 leaves [B, C, D],
    // then [B, C, A, D].
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, this);
}

void TWinControl::SetTabStop(bool value) {
    if (value == m_tabStop)
        return;
    m_tabStop = value;
}

TWindowHost* TWinControl::Host() const {
    TWinControl* top = TopLevel();
    return top ? top->m_host.get() : nullptr;
}

void TWinControl::HandleNeeded() {
    if (m_handleAllocated)
        return;
    // Works up to the top-level control first, since CreateWnd throws for a child whose parent has
    // no handle.
    if (m_parent)
        m_parent->HandleNeeded();
    if (!m_handleAllocated) // the parent may have made it with its own
        CreateHandle();
}

void TWinControl::CreateHandle() {
    if (m_handleAllocated)
        return;
    CreateWnd();
    // CreateWnd sends WM_SIZE, and its handlers may change the tab list, so a copy is walked and a
    // child moved to another parent is skipped. Hidden children get their handle when they are
    // shown, in VisibleChanged.
    for (TWinControl* child : std::vector<TWinControl*>(m_tabList))
        if (child->Visible() && child->m_parent == this)
            child->CreateHandle();
}

void TWinControl::CreateParams(WindowSpec& spec) {
    spec.Title = Text();
    spec.Left = Left();
    spec.Top = Top();
    spec.ClientWidth = ClientWidth();
    spec.ClientHeight = ClientHeight();
}

void TWinControl::CreateWnd() {
    // Only the top-level control makes a real window; a child just raises its flag and uses that
    // window's host.
    if (!m_parent) {
        WindowSpec spec;
        CreateParams(spec);
        m_host =
            std::make_unique<TWindowHost>(*this, TWindowSystem::Instance().RequirePlatform(), spec);
    } else if (!m_parent->HandleAllocated()) {
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    }
    // Set before Invalidate, because InvalidateRect ignores a control without a handle.
    m_handleAllocated = true;
    Invalidate();
    // The first size report, as the platform sends one when a window is made.
    Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
}

void TWinControl::DestroyHandle() {
    if (!m_handleAllocated)
        return;
    // Children go first, while the top-level control still has its host; DestroyWnd frees the host
    // last.
    for (TWinControl* child : m_tabList)
        child->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    if (TWindowHost* host = Host())
        host->ControlGone(this);
    m_handleAllocated = false;
    // Nothing pending needs to survive, as CreateWnd invalidates the whole control again.
    m_updateRect = {};
    m_host.reset();
}

void TWinControl::RecreateWnd() {
    if (!m_handleAllocated)
        return;
    // This takes the children's handles down as well; HandleNeeded brings back those of the
    // visible ones.
    DestroyHandle();
    HandleNeeded();
}

// Holds back the WM_SIZE of BoundsChanged. CreateWnd sends its first one regardless, and WMSize
// then skips Resize while loading.
bool TWinControl::SizeReportsEnabled() const {
    return m_handleAllocated && !Loading();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // The host checks client sizes, so the frame is subtracted: with a width of 400 and a client
    // width of 384, a new width of 420 is checked as 404. Checking first means that an exception
    // leaves the bounds unchanged.
    if (m_host)
        m_host->CheckClientSize(width - (Width() - ClientWidth()),
                                height - (Height() - ClientHeight()));
    TControl::SetBounds(left, top, width, height);
}

void TWinControl::BoundsChanged(const TRect& oldBounds) {
    const bool resized = oldBounds.Width() != Width() || oldBounds.Height() != Height();
    // Both rectangles are marked on the parent, because the old place uncovers what lay beneath
    // the control.
    if (m_parent && Visible()) {
        m_parent->InvalidateRect(oldBounds, true);
        m_parent->InvalidateRect(BoundsRect(), true);
    }
    if (m_host)
        m_host->Move(Left(), Top());
    if (!resized)
        return;
    // A top-level window repaints only what it did not show before; a child window that changes
    // size is repainted whole.
    if (m_host)
        m_host->Resize(ClientWidth(), ClientHeight());
    else
        Invalidate();
    // Children are realigned before WM_SIZE goes out, so a Resize handler runs after the new
    // layout.
    Realign();
    if (SizeReportsEnabled())
        Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
}

bool TWinControl::Focused() const {
    TWindowHost* host = Host();
    return host && host->Focus() == this;
}

bool TWinControl::CanFocus() const {
    if (!m_handleAllocated)
        return false;
    // One hidden or disabled ancestor is enough to refuse the focus.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus() {
    // CanFocus refuses a control without a handle, so it is made first, even for a control that is
    // then turned down.
    HandleNeeded();
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (TWindowHost* host = Host())
        host->SetFocus(this);
}

// Appends depth first, each child directly before its own children: A holding A1, followed by its
// sibling B, gives A, A1, B.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* child : m_tabList) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const int count = int(list.size());
    if (count == 0)
        return nullptr;
    auto found = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is chosen so that the first step wraps to an end:
    // with five entries, forward goes from 4 to 0 and backward from 0 to 4.
    int start = found == list.end() ? (forward ? count - 1 : 0) : int(found - list.begin());
    int i = start;
    for (int n = 0; n < count; ++n) {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[size_t(i)];
        // The search has come full circle; current itself is never the answer.
        if (c == current)
            break;
        if ((!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this) &&
            c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    // With checkTabStop the whole subtree is searched; without it, only direct children qualify.
    // The focus stays where it is when nothing is found.
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
    // Walks from the end, so of overlapping children the later one in m_controls wins. A child
    // that is skipped lets one beneath it answer.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* c = *it;
        const bool windowed = c->IsWindowed();
        if ((windowed && !allowWinControls) || !c->Visible())
            continue;
        if (!allowDisabled && !c->Enabled())
            continue;
        if (c->BoundsRect().Contains(p))
            return c;
    }
    return nullptr;
}

void TWinControl::InvalidateRect(const TRect& rect, bool erase) {
    if (!m_handleAllocated)
        return;
    TRect r = IntersectRect(rect, ClientRect());
    if (r.IsEmpty())
        return;
    // One rectangle holds everything pending, so two distant areas also repaint what lies between
    // them, and one request to erase applies to it all.
    m_updateRect = m_updateRect.Union(r);
    m_updateErase = m_updateErase || erase;
    // Tell the ancestors, so that a repaint walks down only to where something is pending.
    for (TWinControl* p = m_parent; p; p = p->m_parent)
        p->m_descendantPending = true;
    if (TWindowHost* host = Host())
        host->SchedulePaint();
}

void TWinControl::Invalidate() {
    InvalidateRect(ClientRect(), !ControlStyle().Contains(csOpaque));
}

void TWinControl::PaintWindow(const TRect&) {}

// Takes `inherited`, the area the parent repainted, and `exposed`, areas newly shown, both in
// window coordinates. The control paints first, then its windowless children, then the windowed
// ones, which therefore end up on top.
void TWinControl::PaintTree(const TRect& inherited, std::span<const TRect> exposed) {
    if (inherited.IsEmpty() && exposed.empty() && m_updateRect.IsEmpty() && !m_descendantPending)
        return;
    // Cleared before painting, so an InvalidateRect made by a descendant meanwhile marks this
    // branch for another pass.
    m_descendantPending = false;
    if (!m_handleAllocated || !Visible())
        return;
    const TRect visible = VisibleWindowRect();
    TRect own;
    if (!m_updateRect.IsEmpty()) {
        // The pending area is in client coordinates: a corner at (5, 5) with the window origin at
        // (100, 40) becomes (105, 45).
        const TPoint o = WindowOrigin();
        own = m_updateRect.Offset(o.X, o.Y).Intersect(visible);
    }
    const TRect under = IntersectRect(inherited, visible);
    // Where the parent repainted, this control's background was painted over, so it is erased even
    // if no erase was asked for.
    bool erase = m_updateErase || !under.IsEmpty();
    m_updateRect = {};
    m_updateErase = false;
    const TRect clip = own.Union(under);
    // Areas that the window did not show before are painted each on its own (an L stays an L),
    // and always erased.
    std::vector<TRect> areas;
    if (!clip.IsEmpty())
        areas.push_back(clip);
    for (const TRect& r : exposed)
        if (TRect a = IntersectRect(r, visible); !a.IsEmpty())
            areas.push_back(a);
    TWindowHost* host = Host();
    if (host) {
        for (size_t i = 0; i < areas.size(); ++i) {
            const TRect& a = areas[i];
            // A non-empty clip is always areas[0], so a later index or an empty clip means an
            // exposed area.
            if ((erase || i > 0 || clip.IsEmpty()) && !ControlStyle().Contains(csOpaque)) {
                TCanvas& canvas = host->BackBuffer().Canvas();
                // The areas are in window coordinates, so filling needs the window's own origin.
                canvas.SetOrigin({0, 0});
                canvas.SetClipRect(a);
                canvas.Brush().SetColor(Color());
                canvas.FillRect(a);
                canvas.SetClipRect(std::nullopt);
            }
            PaintWindow(a);
            for (TControl* child : m_controls)
                if (!child->IsWindowed() && child->Visible())
                    child->PaintInWindow(a);
            host->AddPresent(a);
        }
    }
    // Runs even when areas is empty, because a descendant may have an area of its own pending.
    for (TControl* child : std::vector<TControl*>(m_controls)) {
        TWinControl* win = AsWinControl(child);
        if (!win)
            continue;
        // A child that several areas touch is painted once, over all of them.
        TRect childClip = areas.empty() ? TRect{} : areas[0];
        // Each area is cut to the child's place before the union. In a 200 by 200 window, a right
        // strip from x 180 and a bottom strip from y 180 would otherwise join into the whole
        // window, though a child at the lower left meets only the bottom one.
        if (areas.size() > 1) {
            const TRect place = win->VisibleWindowRect();
            childClip = {};
            for (const TRect& a : areas)
                childClip = childClip.Union(a.Intersect(place));
        }
        win->PaintTree(childClip);
    }
}

void TWinControl::ChangeScale(int M, int D) {
    if (M == D)
        return;
    for (TControl* child : std::vector<TControl*>(m_controls))
        child->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Children owned by something other than root, such as parts a control made and owns itself,
    // are left out.
    for (TControl* child : m_controls)
        if (child->Owner() == root)
            proc(child);
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_SIZE:
        WMSize(message);
        break;
    case WM_KEYDOWN:
        WMKeyDown(message);
        break;
    case WM_KEYUP:
        WMKeyUp(message);
        break;
    case WM_CHAR:
        WMChar(message);
        break;
    case WM_SETFOCUS:
        DoEnter();
        // Repainted on gaining and losing the focus, so that a Paint that depends on Focused()
        // stays current.
        Invalidate();
        break;
    case WM_KILLFOCUS:
        DoExit();
        Invalidate();
        break;
    default:
        TControl::Dispatch(message);
    }
}

void TWinControl::WMSize(TMessage&) {
    if (!Loading())
        Resize();
}

void TWinControl::WMKeyDown(TMessage& m) {
    uint16_t key = uint16_t(m.WParam);
    // The mask keeps seven bits, ssShift to ssDouble.
    KeyDown(key, TShiftState::FromBits(uint64_t(m.LParam) & 0x7F));
}

void TWinControl::WMKeyUp(TMessage& m) {
    uint16_t key = uint16_t(m.WParam);
    KeyUp(key, TShiftState::FromBits(uint64_t(m.LParam) & 0x7F));
}

void TWinControl::WMChar(TMessage& m) {
    char c = char(m.WParam);
    KeyPress(c);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    OnKeyPress(this, key);
}

void TWinControl::TextInput(const std::string& text) {
    // Each UTF-8 byte is sent as its own WM_CHAR, so é arrives as 0xC3 and then 0xA9. The cast
    // keeps bytes above 0x7F from being sign-extended in WParam.
    for (char c : text)
        Perform(WM_CHAR, uint8_t(c), 0);
}

void TWinControl::DoEnter() {
    OnEnter(this);
}

void TWinControl::DoExit() {
    OnExit(this);
}

void TWinControl::ForEachChild(const std::function<void(TControl&)>& f) const {
    // A copy: `f` may add or remove children.
    const std::vector<TControl*> children = m_controls;
    for (TControl* child : children)
        f(*child);
}

void TWinControl::VisibleChanged() {
    // Hiding keeps the handle and only tells the host that the control is gone.
    if (!Visible()) {
        if (TWindowHost* host = Host())
            host->ControlGone(this);
    } else if (m_parent && m_parent->HandleAllocated()) {
        // A child that was hidden when its parent's handle was made has none yet, since
        // CreateHandle skipped it.
        HandleNeeded();
    }
    TControl::VisibleChanged();
}

} // namespace kt
