/*
 * Decides when a hint appears and goes, from the input events it observes. A mouse move onto
 * another control leads to HoverChanged, which drops the old hint, reports the long hint and
 * starts the show timer; ShowNow then opens the window and starts the hide timer. m_control and
 * m_controlWindow record what the pointer was last seen over, and a timer field of 0 means that
 * the timer is not running.
 */
#include "kt/forms/Hints.h"

#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Screen.h"
#include "kt/sysutils/SysUtils.h"

namespace kt {

namespace {

// Below the pointer's hot spot, clear of a usual 32-pixel arrow's visible part.
constexpr int kBelowPointer = 20;

} // namespace

// "Save|Saves the file" gives "Save". A text that begins with the bar gives an empty short hint,
// so no window shows for it, though its long part is still reported.
std::string GetShortHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

std::string GetHint(const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Hint().empty())
            return c->Hint();
    return {};
}

THintController::THintController(const THintSettings& settings,
                                 std::function<void(const std::string&)> longHint)
    : m_settings(settings), m_longHint(std::move(longHint)) {}

THintController::~THintController() {
    // The timer callbacks hold this object's address, so none may stay behind in the event loop.
    StopTimers();
}

THintWindow* THintController::Shown() const {
    return m_window && m_window->Active() ? m_window.get() : nullptr;
}

// ShowHint is asked of the control itself, while the text may come from a parent.
bool THintController::Wanted(const TControl* control) const {
    return m_settings.ShowHint && control && control->ShowHint() &&
           !GetShortHint(GetHint(control)).empty();
}

// Runs `then` once after `ms`, replacing a run of the same timer that is still pending. `timer`
// must be a field that lives as long as the controller, since the callback writes to it.
void THintController::StartTimer(uint64_t& timer, int ms, void (THintController::*then)()) {
    TEventLoop& loop = TEventLoop::Instance();
    if (timer)
        loop.KillTimer(timer);
    timer = loop.SetTimer(std::chrono::milliseconds(std::max(ms, 0)), [this, &timer, then] {
        TEventLoop::Instance().KillTimer(timer); // once
        // Cleared before the action runs, so that HideNow, called from its own timer, finds
        // nothing left to kill.
        timer = 0;
        (this->*then)();
    });
}

void THintController::StopTimers() {
    TEventLoop& loop = TEventLoop::Instance();
    for (uint64_t* timer : {&m_showTimer, &m_hideTimer})
        if (*timer) {
            loop.KillTimer(*timer);
            *timer = 0;
        }
}

void THintController::HideNow() {
    if (m_hideTimer) {
        TEventLoop::Instance().KillTimer(m_hideTimer);
        m_hideTimer = 0;
    }
    if (m_window)
        m_window->ReleaseHandle();
}

void THintController::CancelHint() {
    StopTimers();
    HideNow();
}

void THintController::Reset() {
    CancelHint();
    m_window.reset();
    m_control = nullptr;
    m_controlWindow = kNoWindow;
}

void THintController::ShowNow() {
    // Settings, hint text and the window itself may have changed during the pause, so everything
    // is checked again. The window is looked up by its id, which may no longer lead to a host.
    if (!Wanted(m_control))
        return;
    TWindowHost* host = TWindowSystem::Instance().Find(m_controlWindow);
    if (!host || host->Hover() != m_control)
        return;
    if (!m_window)
        m_window = std::make_unique<THintWindow>(nullptr);
    const TPoint pointer = host->PointerPos();
    const TRect screen = host->ScreenBounds();
    const int below = MulDiv(kBelowPointer, Screen->PixelsPerInch(), 96);
    // The pointer is relative to its window, so the window's screen origin is added. With the
    // origin at 100, 200 and the pointer at 50, 40, the hint goes to 150, 260 at 96 ppi; at 144
    // ppi the gap is 30 instead of 20.
    m_window->ActivateHint({screen.Left + pointer.X, screen.Top + pointer.Y + below},
                           GetShortHint(GetHint(m_control)));
    StartTimer(m_hideTimer, m_settings.HintHidePause, &THintController::HideNow);
}

void THintController::HoverChanged(TControl* control) {
    // Must be read before CancelHint, which hides the window and would make the pause always the
    // long one.
    const bool wasShowing = Shown() != nullptr;
    CancelHint();
    m_control = control;
    if (m_longHint)
        m_longHint(control ? GetLongHint(GetHint(control)) : std::string());
    if (Wanted(control))
        StartTimer(m_showTimer, wasShowing ? m_settings.HintShortPause : m_settings.HintPause,
                   &THintController::ShowNow);
}

void THintController::InputHandled(const PlatformEvent& e) {
    // The hint window's own input: a press there hides it, the rest means nothing.
    if (m_window && m_window->HandleAllocated() && m_window->Host()->Window() == e.Window) {
        if (e.Kind == EventKind::MouseDown)
            CancelHint();
        return;
    }
    switch (e.Kind) {
    case EventKind::MouseMove: {
        TWindowHost* host = TWindowSystem::Instance().Find(e.Window);
        TControl* hover = host ? host->Hover() : nullptr;
        // Moves within the same control end here, so they neither restart the pause nor bring back
        // a cancelled hint.
        if (hover != m_control || e.Window != m_controlWindow) {
            m_controlWindow = e.Window;
            HoverChanged(hover);
        }
        break;
    }
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseWheel:
    case EventKind::MouseHWheel:
    case EventKind::KeyDown:
        CancelHint(); // the control stays: no new hint until the pointer moves on
        break;
    case EventKind::MouseLeave:
    case EventKind::FocusLost:
    case EventKind::CloseRequest:
        // A leave from a window the pointer has already left for another one must not drop the new
        // window's hint.
        if (e.Window == m_controlWindow)
            HoverChanged(nullptr);
        break;
    default:
        break;
    }
}

void THintController::ControlGone(const TControl* control) {
    // Also covers a parent of the hovered control going away, so that m_control does not dangle.
    if (m_control && IsWithin(m_control, control)) {
        CancelHint();
        m_control = nullptr;
    }
}

} // namespace kt
