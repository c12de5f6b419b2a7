#pragma once
// The one window system of the process: the platform in use and the top-level windows on it.
// It turns platform events into messages for the controls of the window they belong to.
#include "kt/Export.h"
#include "kt/platform/Platform.h"

#include <functional>
#include <map>
#include <vector>

namespace kt {

class TControl;
class TWindowHost;

// Watches the input of every window after the window has handled it (the application's hints).
class KT_API TInputObserver {
public:
    virtual ~TInputObserver() = default;
    // The window may be gone by now: look it up by event.Window.
    virtual void InputHandled(const PlatformEvent& event) = 0;
    // A control leaves its window (hidden or freed); forget pointers to it and its children.
    virtual void ControlGone(const TControl* control) = 0;
};

class KT_API TWindowSystem {
public:
    static TWindowSystem& Instance();

    // The platform that windows are made on; not owned. Null before the application (or a
    // test) installs one.
    Platform* GetPlatform() const { return m_platform; }
    void SetPlatform(Platform* platform) { m_platform = platform; }
    // Raises Exception when no platform is installed.
    Platform& RequirePlatform() const;

    void Register(TWindowHost* host);
    void Unregister(TWindowHost* host);
    TWindowHost* Find(WindowId window) const;
    // Every top-level window, in the order of their ids (the order they were made in).
    const std::map<WindowId, TWindowHost*>& Hosts() const { return m_hosts; }

    // One observer at most; not owned. Null removes it.
    void SetInputObserver(TInputObserver* observer) { m_observer = observer; }
    TInputObserver* InputObserver() const { return m_observer; }

    // Hands one platform event to its window; events of unknown windows are dropped.
    void HandleEvent(const PlatformEvent& event);
    // Paints and presents every window with something pending.
    void PaintAll();
    // After each present: the hooks waiting for a frame run, once each. After the first frame
    // also the font answers it used unchecked are checked (CheckFontRecord); where one was out
    // of date every window measures and paints its text again.
    void FramePresented();
    // Runs `hook` after the next frame that any window presents: what the first frame does
    // not need waits for it.
    void AfterNextFrame(std::function<void()> hook) { m_afterFrame.push_back(std::move(hook)); }

private:
    void Dispatch(const PlatformEvent& event);

    Platform* m_platform = nullptr;
    bool m_firstFrame = true;
    std::vector<std::function<void()>> m_afterFrame;
    std::map<WindowId, TWindowHost*> m_hosts; // not owning; hosts unregister themselves
    TInputObserver* m_observer = nullptr;
};

} // namespace kt
