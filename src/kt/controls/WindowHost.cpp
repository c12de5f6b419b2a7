#include "kt/controls/WindowHost.h"

#include "kt/controls/WinControl.h"
#include "kt/controls/WindowSystem.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Icon.h"

#include <algorithm>
#include <utility>

namespace kt {

namespace {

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
    : m_top(top), m_platform(platform), m_platformSize{std::max(spec.ClientWidth, 1),
                                                       std::max(spec.ClientHeight, 1)},
      m_platformPlace{spec.Left, spec.Top} {
    m_backBuffer.SetPixelFormat(pf24bit);
    m_backBuffer.SetSize(spec.ClientWidth, spec.ClientHeight);
    m_window = platform.CreateWindow(spec);
    TWindowSystem::Instance().Register(this);
}

TWindowHost::~TWindowHost() {
    TWindowSystem::Instance().Unregister(this);
    m_platform.DestroyWindow(m_window);
}

void TWindowHost::ShowWindow(bool visible) {
    m_platform.ShowWindow(m_window, visible);
}

TRect TWindowHost::ScreenBounds() const {
    const PlatformRect r = m_platform.ClientBounds(m_window);
    return {r.X, r.Y, r.X + r.W, r.Y + r.H};
}

void TWindowHost::SetTitle(const std::string& title) {
    m_platform.SetWindowTitle(m_window, title);
}

void TWindowHost::StartTextInput() {
    m_platform.StartTextInput(m_window);
}

void TWindowHost::StopTextInput() {
    m_platform.StopTextInput(m_window);
}

std::string TWindowHost::ClipboardText() {
    return m_platform.ClipboardText();
}

void TWindowHost::SetClipboardText(const std::string& text) {
    m_platform.SetClipboardText(text);
}

void TWindowHost::SetTextInputCaret(const TRect& caret) {
    m_platform.SetTextInputCaret(
        m_window, {caret.Left, caret.Top, caret.Right - caret.Left, caret.Bottom - caret.Top});
}

std::string TWindowHost::PrimarySelectionText() {
    return m_platform.PrimarySelectionText();
}

void TWindowHost::SetPrimarySelection(const Platform::TextSource& source) {
    m_platform.SetPrimarySelection(source);
}

void TWindowHost::SetFocus(TWinControl* control) {
    if (control == m_focus)
        return;
    TWinControl* old = m_focus;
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
    SetActive(true);
    if (!m_focus)
        m_top.SelectNext(nullptr, true, true);
}

void TWindowHost::SetActive(bool value) {
    if (value == m_active)
        return;
    m_active = value;
    if (!value)
        CancelMouse();
    if (m_focus)
        m_focus->Perform(CM_WINDOWACTIVE, value ? 1 : 0, 0);
}

void TWindowHost::ControlGone(const TControl* control) {
    if (m_focus && IsWithin(m_focus, control))
        m_focus = nullptr;
    if (m_capture && IsWithin(m_capture, control))
        m_capture = nullptr;
    if (m_popup && IsWithin(m_popup, control))
        m_popup = nullptr;
    // No leave for a control that goes: it may be half destroyed already.
    if (m_hover && IsWithin(m_hover, control))
        m_hover = nullptr;
    if (TInputObserver* observer = TWindowSystem::Instance().InputObserver())
        observer->ControlGone(control);
}

void TWindowHost::SetHover(TControl* control) {
    if (control == m_hover)
        return;
    TControl* old = m_hover;
    m_hover = control;
    if (old) {
        old->Perform(CM_MOUSELEAVE, 0, 0);
        if (m_hover != control)
            return; // a handler moved the pointer's control on, or removed it
    }
    if (control)
        control->Perform(CM_MOUSEENTER, 0, 0);
}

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
    for (TControl* c = control; c && cursor == crDefault; c = c->Parent())
        cursor = c->Cursor();
    m_platform.SetCursor(ShapeOf(cursor));
}

void TWindowHost::CancelMouse() {
    m_capture = nullptr;
}

void TWindowHost::HandleMouse(const PlatformEvent& e) {
    if (e.Kind == EventKind::MouseLeave) {
        m_pointer = {-1, -1};
        SetHover(nullptr);
        return;
    }
    m_pointer = {e.X, e.Y};
    const bool inside =
        e.X >= 0 && e.Y >= 0 && e.X < m_backBuffer.Width() && e.Y < m_backBuffer.Height();
    TControl* under = inside ? HitTest({e.X, e.Y}) : nullptr;
    SetHover(under);
    // The release of the captured button may land where this window never hears of it; a
    // later event that shows the button up ends the capture all the same.
    if (m_capture && e.Kind != EventKind::MouseUp &&
        !(e.Modifiers & ButtonModifier(m_captureButton)))
        CancelMouse();
    // `under` is still alive when it is still the hover (ControlGone clears that).
    TControl* target = m_capture                     ? m_capture
                       : (under && under == m_hover) ? under
                                                     : HitTest({e.X, e.Y});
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
    intptr_t pos = MakeLParam(e.X - origin.X, e.Y - origin.Y);
    switch (e.Kind) {
    case EventKind::MouseMove:
        UpdateCursor(target);
        target->Perform(WM_MOUSEMOVE, e.Modifiers, pos);
        break;
    case EventKind::MouseDown: {
        const bool dbl =
            (e.Modifiers & kModDouble) && target->ControlStyle().Contains(csDoubleClicks);
        if (!m_capture && target->ControlStyle().Contains(csCaptureMouse)) {
            m_capture = target;
            m_captureButton = e.Button;
        }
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

void TWindowHost::HandleWheel(const PlatformEvent& e) {
    const uint32_t msg = e.Kind == EventKind::MouseHWheel ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    const TRect screen = ScreenBounds();
    const intptr_t pos = MakeLParam(screen.Left + e.X, screen.Top + e.Y);
    // The message holds 16 bits of turn, as on the desktop: 273 notches at once at most.
    const int limit = INT16_MAX / kWheelDelta * kWheelDelta;
    const uintptr_t wParam = MakeWheelWParam(e.Modifiers, std::clamp(e.WheelDelta, -limit, limit));
    if (m_popup) {
        m_popup->Perform(msg, wParam, pos);
        return;
    }
    const bool inside =
        e.X >= 0 && e.Y >= 0 && e.X < m_backBuffer.Width() && e.Y < m_backBuffer.Height();
    TControl* under = inside ? HitTest({e.X, e.Y}) : nullptr;
    bool focusSeen = false;
    for (TControl* c = under; c; c = c->Parent()) {
        focusSeen = focusSeen || c == m_focus;
        if (c->Enabled() && c->Perform(msg, wParam, pos) != 0)
            return;
    }
    if (!focusSeen && m_focus && m_focus->Enabled())
        m_focus->Perform(msg, wParam, pos);
}

void TWindowHost::HandleKey(const PlatformEvent& e) {
    TWinControl* target = m_popup ? m_popup : (m_focus ? m_focus : &m_top);
    const uint16_t mods = e.Modifiers;
    if (e.Kind == EventKind::KeyUp) {
        target->Perform(WM_KEYUP, e.Key, mods);
        return;
    }
    if (HandleSystemKey(e, target))
        return;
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
            return;
        }
    }
    target->Perform(WM_KEYDOWN, e.Key, mods);
}

bool TWindowHost::HandleSystemKey(const PlatformEvent& e, TWinControl* target) {
    const uint16_t mods = e.Modifiers & (kModShift | kModCtrl | kModAlt);
    if (e.Key == VK_F4 && mods == kModAlt) {
        if (m_popup)
            m_popup->Perform(WM_CANCELMODE, 0, 0);
        m_top.Perform(WM_CLOSE, 0, 0);
        return true;
    }
    const bool menuKey = (e.Key == VK_APPS && mods == 0) || (e.Key == VK_F10 && mods == kModShift);
    if (menuKey && !m_popup) {
        // (-1, -1): from the keyboard, so the menu opens at the control, not at the pointer.
        target->Perform(WM_CONTEXTMENU, 0, MakeLParam(-1, -1));
        return true;
    }
    return false;
}

void TWindowHost::HandleText(const PlatformEvent& e) {
    TWinControl* target = m_popup ? m_popup : (m_focus ? m_focus : &m_top);
    target->TextInput(e.Text);
}

void TWindowHost::Expose() {
    m_present.push_back({0, 0, m_backBuffer.Width(), m_backBuffer.Height()});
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

void TWindowHost::AddPresent(const TRect& r) {
    if (r.IsEmpty())
        return;
    // Merge with a rectangle it touches when their bounding box holds no more pixels than the
    // two together, so that a repaint of many small parts stays a short list and an L-shaped
    // area stays two rectangles.
    const auto area = [](const TRect& a) { return int64_t(a.Width()) * a.Height(); };
    for (TRect& p : m_present) {
        if (IntersectRect(p, {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}).IsEmpty())
            continue;
        const TRect both = p.Union(r);
        if (area(both) <= area(p) + area(r)) {
            p = both;
            return;
        }
    }
    m_present.push_back(r);
    SchedulePaint();
}

void TWindowHost::Paint() {
    m_paintPending = false;
    m_top.PaintTree({}, std::exchange(m_exposed, {}));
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
    m_present.clear();
    TWindowSystem::Instance().FramePresented(); // last: it may repaint this window
}

} // namespace kt
