#pragma once
// The application's hints: after HintPause over a control whose hint is shown, its short hint
// appears in a hint window below the pointer, and goes after HintHidePause, or at once on a
// press, a key, or when the pointer leaves the control or the window. Moving on to another
// control while a hint shows brings its hint after the short pause. A control without a hint
// of its own shows its parent's.
//
// Hint text: "short|long"; the hint window shows the short part, Application.Hint gets the
// long one. A text without "|" is both.
#include "kt/Export.h"
#include "kt/controls/EventLoop.h"
#include "kt/controls/WindowSystem.h"
#include "kt/forms/HintWindow.h"

#include <functional>
#include <memory>

namespace kt {

KT_API std::string GetShortHint(const std::string& hint);
KT_API std::string GetLongHint(const std::string& hint);
// The hint that shows for a control: its own, or the nearest parent's.
KT_API std::string GetHint(const TControl* control);

struct KT_API THintSettings {
    bool ShowHint = true;
    int HintPause = 500;      // ms over a control before its hint shows
    int HintShortPause = 50;  // the same while a hint shows already
    int HintHidePause = 2500; // ms that a hint shows
};

class KT_API THintController : public TInputObserver {
public:
    // `settings` are read each time they matter; `longHint` gets the long hint of each control
    // the pointer comes over ("" when it leaves).
    THintController(const THintSettings& settings,
                    std::function<void(const std::string&)> longHint);
    ~THintController() override;

    void InputHandled(const PlatformEvent& event) override;
    void ControlGone(const TControl* control) override;

    // Hides the hint now; it shows again only once the pointer comes over another control.
    void CancelHint();
    // Forgets everything and frees the hint window (its platform may be about to go).
    void Reset();
    // The hint window while a hint shows, else null.
    THintWindow* Shown() const;

private:
    void HoverChanged(TControl* control);
    void StartTimer(uint64_t& timer, int ms, void (THintController::*then)());
    void StopTimers();
    void ShowNow();
    void HideNow();
    bool Wanted(const TControl* control) const;

    const THintSettings& m_settings;
    std::function<void(const std::string&)> m_longHint;
    std::unique_ptr<THintWindow> m_window; // made on the first hint
    TControl* m_control = nullptr;         // under the pointer; cleared by ControlGone
    WindowId m_controlWindow = kNoWindow;
    uint64_t m_showTimer = 0;
    uint64_t m_hideTimer = 0;
};

} // namespace kt
