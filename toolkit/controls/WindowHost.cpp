/*
 * Turns the platform events of one top-level window into messages for its controls, and carries
 * what they draw from the back buffer to the platform. Mouse events go to the capturing control or
 * else to the one found by HitTest; keys and text go to the popup, else the focused control, else
 * the top control. Drawn areas gather in m_present until Paint hands them over with the buffer's
 * pixels and empties the list. Focus, capture and popup are plain pointers, so ControlGone has to
 * run before a control they refer to is destroyed.
 */
#include "controls/WindowHost.h"

#include "controls/WinControl.h"
#include "controls/WindowSystem.h"
#include "graphics/Canvas.h"
#include "graphics/Icon.h"

namespace kt {

namespace {

// Climbs the parent chain, so a control counts as within itself, and a null control is within
// nothing.
bool IsWithin(const TControl* control, const TControl* ancestor) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

uint32_t ButtonMessage(MouseButtonId button, bool down, bool dbl) {
    switch (button) {
    case MouseButtonId::Left:
        return down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case MouseButtonId::Right:
        return down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    case MouseButtonId::Middle:
        return down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    }
    return WM_NULL;
}

CursorShape ShapeOf(TCursor cursor) {
    switch (cursor) {
    case crIBeam:
        return CursorShape::IBeam;
    case crCross:
        return CursorShape::Cross;
    case crHandPoint:
        return CursorShape::Hand;
    case crHourGlass:
    case crSQLWait:
    case crAppStart:
        return CursorShape::Wait;
    case crNo:
    case crNoDrop:
        return CursorShape::No;
    case crSizeAll:
        return CursorShape::SizeAll;
    default:
        return CursorShape::Arrow;
    }
}

} // namespace

TWindowHost::TWindowHost(TWinControl& top, Platform& platform, const WindowSpec& spec)
    : m_top(top), m_platform(platform) {
    m_backBuffer.SetPixelFormat(pf24bit);
    m_backBuffer.SetSize(spec.ClientWidth, spec.ClientHeight);
    m_window = platform.CreateWindow(spec);
    // Hosts are found by window id, so this comes after m_window is set.
    TWindowSystem::Instance().Register(this);
}

TWindowHost::~TWindowHost() {
    // Unregistered first, so no event that arrives during DestroyWindow is routed to a
    // half-destroyed host.
    TWindowSystem::Instance().Unregister(this);
    m_platform.DestroyWindow(m_window);
}

void TWindowHost::SetFocus(TWinControl* control) {
    if (control == m_focus)
        return;
    TWinControl* old = m_focus;
    // Set before any message goes out, so a handler that calls SetFocus starts from the new state.
    // If the focus goes from A to B and A's WM_KILLFOCUS handler moves it to C, the inner call has
    // already told C, and the check below keeps B from getting a late WM_SETFOCUS.
    m_focus = control;
    if (old) {
        old->Perform(WM_KILLFOCUS, reinterpret_cast<uintptr_t>(control), 0);
        if (m_focus != control)
            return; // a handler moved the focus on
    }
    if (control)
        control->Perform(WM_SETFOCUS, reinterpret_cast<uintptr_t>(old), 0);
}

void TWindowHost::Activate() {
    if (!m_focus)
        m_top.SelectNext(nullptr, true, true);
}

// Removing a container also clears pointers to controls nested in it. This relies on the Parent
// links, so call it while they are still intact.
void TWindowHost::ControlGone(const TControl* control) {
    if (m_focus && IsWithin(m_focus, control))
        m_focus = nullptr;
    if (m_capture && IsWithin(m_capture, control))
        m_capture = nullptr;
    if (m_popup && IsWithin(m_popup, control))
        m_popup = nullptr;
}

// Descends one windowed control per round, shifting the point into its coordinates: (50, 40) over
// a child at (10, 20) becomes (40, 20). A graphic control ends the search; with no child there, or
// a windowed one without a handle, the container reached so far is the answer, so the result is
// not null.
TControl* TWindowHost::HitTest(TPoint p) const {
    TWinControl* w = &m_top;
    TPoint local = p;
    for (;;) {
        TControl* child = w->ControlAtPos(local, true, true);
        auto* win = AsWinControl(child);
        if (win && win->HandleAllocated()) {
            local = {local.X - win->Left(), local.Y - win->Top()};
            w = win;
            continue;
        }
        if (child && !win)
            return child;
        return w;
    }
}

void TWindowHost::UpdateCursor(TControl* control) {
    TCursor cursor = crDefault;
    // crDefault defers to the parent; if the whole chain has it, ShapeOf falls through to the
    // arrow.
    for (TControl* c = control; c && cursor == crDefault; c = c->Parent())
        cursor = c->Cursor();
    m_platform.SetCursor(ShapeOf(cursor));
}

void TWindowHost::CancelMouse() {
    m_capture = nullptr;
}

void TWindowHost::HandleMouse(const PlatformEvent& e) {
    if (e.Kind == EventKind::MouseLeave)
        return;
    // The release of the captured button may land where this window never hears of it; a
    // later event that shows the button up ends the capture all the same.
    if (m_capture && e.Kind != EventKind::MouseUp &&
        !(e.Modifiers & ButtonModifier(m_captureButton)))
        CancelMouse();
    // Chosen before a release clears m_capture, so the capturing control still gets its button-up
    // message.
    TControl* target = m_capture ? m_capture : HitTest({e.X, e.Y});
    // Any release ends the capture, whichever button and wherever it lands.
    if (e.Kind == EventKind::MouseUp)
        CancelMouse();
    if (m_popup && e.Kind == EventKind::MouseDown && !IsWithin(target, m_popup)) {
        m_popup->Perform(WM_CANCELMODE, 0, 0);
        return; // the press that closes a popup does nothing else
    }
    if (!target || !target->Enabled())
        return;
    TPoint origin = target->WindowOrigin();
    // Relative to the target, and negative when a captured pointer is left of or above it: pointer
    // x 90 with origin x 100 gives -10.
    intptr_t pos = MakeLParam(e.X - origin.X, e.Y - origin.Y);
    switch (e.Kind) {
    case EventKind::MouseMove:
        UpdateCursor(target);
        target->Perform(WM_MOUSEMOVE, e.Modifiers, pos);
        break;
    case EventKind::MouseDown: {
        const bool dbl =
            (e.Modifiers & kModDouble) && target->ControlStyle().Contains(csDoubleClicks);
        // A second button pressed during a capture leaves the first button in charge of it.
        if (!m_capture && target->ControlStyle().Contains(csCaptureMouse)) {
            m_capture = target;
            m_captureButton = e.Button;
        }
        // A control without csDoubleClicks sees the second press as an ordinary one, with the
        // double flag removed.
        uint16_t mods = dbl ? e.Modifiers : uint16_t(e.Modifiers & ~kModDouble);
        target->Perform(ButtonMessage(e.Button, true, dbl), mods, pos);
        break;
    }
    case EventKind::MouseUp:
        target->Perform(ButtonMessage(e.Button, false, false), e.Modifiers, pos);
        break;
    default:
        break;
    }
}

void TWindowHost::HandleKey(const PlatformEvent& e) {
    TWinControl* target = m_popup ? m_popup : (m_focus ? m_focus : &m_top);
    const uint16_t mods = e.Modifiers;
    // Releases skip navigation and go to the current target, so after Tab moves the focus the
    // key-up reaches the newly focused control.
    if (e.Kind == EventKind::KeyUp) {
        target->Perform(WM_KEYUP, e.Key, mods);
        return;
    }
    // Shift is left out of the test because it picks the direction; Tab with Ctrl or Alt goes on
    // as WM_KEYDOWN.
    const bool plain = !(mods & (kModCtrl | kModAlt));
    if (e.Key == VK_TAB && plain && !m_popup) {
        intptr_t code = target->Perform(WM_GETDLGCODE, e.Key, 0);
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
            m_top.SelectNext(m_focus, !(mods & kModShift), true);
            return;
        }
    }
    const bool arrow = e.Key == VK_LEFT || e.Key == VK_RIGHT || e.Key == VK_UP || e.Key == VK_DOWN;
    if (arrow && !m_popup) {
        intptr_t code = target->Perform(WM_GETDLGCODE, e.Key, 0);
        if (!(code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) {
            if (m_focus && m_focus->Parent())
                m_focus->Parent()->SelectNext(m_focus, e.Key == VK_RIGHT || e.Key == VK_DOWN,
                                              false);
            // The arrow is used up even when there is no focused control or parent to move within.
            return;
        }
    }
    target->Perform(WM_KEYDOWN, e.Key, mods);
}

void TWindowHost::HandleText(const PlatformEvent& e) {
    TWinControl* target = m_popup ? m_popup : (m_focus ? m_focus : &m_top);
    target->TextInput(e.Text);
}

void TWindowHost::Expose() {
    m_present.push_back({0, 0, m_backBuffer.Width(), m_backBuffer.Height()});
    // Before the first present the buffer has not been shown, so the controls must draw; later its
    // pixels are sent again without a redraw.
    if (m_presentCount == 0)
        m_top.Invalidate();
    SchedulePaint();
}

void TWindowHost::SetIcon(const TIcon& icon) {
    std::vector<IconImageView> views;
    for (const TIconImage& image : icon.Images())
        views.push_back({image.Pixels.data(), image.Width, image.Height});
    m_platform.SetWindowIcon(m_window, views);
}

void TWindowHost::Resize(int clientWidth, int clientHeight) {
    if (clientWidth == m_backBuffer.Width() && clientHeight == m_backBuffer.Height())
        return;
    // Resized before the platform call, so a nested Resize to the same size returns at once.
    m_backBuffer.SetSize(clientWidth, clientHeight);
    m_platform.SetClientSize(m_window, clientWidth, clientHeight);
    m_top.Invalidate();
}

void TWindowHost::AddPresent(const TRect& r) {
    if (r.IsEmpty())
        return;
    // Merge with a rectangle it touches, so a repaint of many small parts stays a short list.
    for (TRect& p : m_present) {
        // Grown by one pixel so that neighbours merge too: {0, 0, 10, 10} and {10, 0, 20, 10}
        // become {0, 0, 20, 10}. The entry merged into has already scheduled its paint.
        if (!IntersectRect(p, {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}).IsEmpty()) {
            p = {std::min(p.Left, r.Left), std::min(p.Top, r.Top), std::max(p.Right, r.Right),
                 std::max(p.Bottom, r.Bottom)};
            return;
        }
    }
    m_present.push_back(r);
    SchedulePaint();
}

void TWindowHost::Paint() {
    // Cleared before painting, so a request made during PaintTree leads to another round instead
    // of being lost.
    m_paintPending = false;
    m_top.PaintTree({}, false);
    // Tested after PaintTree, so areas added while it runs go out in this same present.
    if (m_present.empty())
        return;
    std::vector<PlatformRect> rects;
    rects.reserve(m_present.size());
    for (const TRect& r : m_present)
        rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
    TPixelSurface s = m_backBuffer.Surface();
    m_platform.Present(m_window, {s.Bits, int(s.Stride), s.Width, s.Height}, rects);
    ++m_presentCount;
    m_lastPresented = std::move(m_present);
    // A moved-from vector has unspecified contents; clearing makes sure the next round starts
    // empty.
    m_present.clear();
}

} // namespace kt
