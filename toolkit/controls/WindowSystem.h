#pragma once
// The one window system of the process: the platform in use and the top-level windows on it.
// It turns platform events into messages for the controls of the window they belong to.
#include "platform/Platform.h"

#include <map>

namespace kt {

class TWindowHost;

class TWindowSystem {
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

    // Hands one platform event to its window; events of unknown windows are dropped.
    void HandleEvent(const PlatformEvent& event);
    // Paints and presents every window with something pending.
    void PaintAll();

private:
    Platform* m_platform = nullptr;
    std::map<WindowId, TWindowHost*> m_hosts; // not owning; hosts unregister themselves
};

} // namespace kt
