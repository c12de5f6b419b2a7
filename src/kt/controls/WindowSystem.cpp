/*
 * Routes platform events to the top-level window they name and paints the windows that have
 * something pending. Hosts are kept in a map by window id, and both event dispatch and painting
 * look a window up by its id at the moment of use, because handling one window can free another.
 * An event passes through HandleEvent to Dispatch, which turns it into a call on the host or a
 * message to its top control, and then goes to the input observer.
 */
#include "kt/controls/WindowSystem.h"

#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"
#include "kt/graphics/FontFace.h"

#include <utility>
#include <vector>

namespace kt {

TWindowSystem& TWindowSystem::Instance() {
    static TWindowSystem instance;
    return instance;
}

Platform& TWindowSystem::RequirePlatform() const {
    if (!m_platform)
        throw Exception("No window system: call Application.Initialize before making windows");
    return *m_platform;
}

// The key is the id the host reports now. The host therefore needs its window before it registers,
// and must still report the same id at Unregister, or the erase misses the entry.
void TWindowSystem::Register(TWindowHost* host) {
    m_hosts[host->Window()] = host;
}

void TWindowSystem::Unregister(TWindowHost* host) {
    m_hosts.erase(host->Window());
}

TWindowHost* TWindowSystem::Find(WindowId window) const {
    auto it = m_hosts.find(window);
    return it == m_hosts.end() ? nullptr : it->second;
}

void TWindowSystem::HandleEvent(const PlatformEvent& event) {
    Dispatch(event);
    // Read after the dispatch, so an observer that a handler sets or removes already counts for
    // this event. It also hears events whose window was not found.
    if (m_observer)
        m_observer->InputHandled(event);
}

void TWindowSystem::Dispatch(const PlatformEvent& event) {
    TWindowHost* host = Find(event.Window);
    if (!host)
        return;
    switch (event.Kind) {
    case EventKind::MouseMove:
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseLeave:
        host->HandleMouse(event);
        break;
    case EventKind::MouseWheel:
    case EventKind::MouseHWheel:
        host->HandleWheel(event);
        break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        host->HandleKey(event);
        break;
    case EventKind::TextInput:
        host->HandleText(event);
        break;
    case EventKind::CloseRequest:
        host->Top().Perform(WM_CLOSE, 0, 0);
        break;
    case EventKind::Exposed:
        host->Expose();
        break;
    case EventKind::FocusGained:
        host->Activate();
        break;
    case EventKind::FocusLost:
        host->SetActive(false);
        break;
    case EventKind::Resized:
        host->Resized(event.X, event.Y);
        break;
    case EventKind::Moved:
        host->Moved(event.X, event.Y);
        break;
    case EventKind::Minimized:
        host->StateChanged(WindowShowState::Minimized);
        break;
    case EventKind::Maximized:
        host->StateChanged(WindowShowState::Maximized);
        break;
    case EventKind::Restored:
        host->StateChanged(WindowShowState::Normal);
        break;
    case EventKind::ScaleChanged:
        // Both halves of the parameter carry the same value, one for each axis: an X of 144 gives
        // 0x00900090.
        host->Top().Perform(WM_DPICHANGED, uintptr_t(MakeLParam(event.X, event.X)), 0);
        // The platform shows nothing at the new scale until all of it is presented again.
        host->Expose();
        break;
    case EventKind::Wake:
    case EventKind::DescriptorReady: // the loop's, never a window's
        break;
    }
}

void TWindowSystem::PaintAll() {
    // Painting may close or open windows; walk a copy.
    std::vector<WindowId> ids;
    for (const auto& [id, host] : m_hosts)
        if (host->PaintPending())
            ids.push_back(id);
    // A window closed by an earlier paint is no longer found and is skipped. One that opens during
    // this walk waits for the next call.
    for (WindowId id : ids)
        if (TWindowHost* host = Find(id))
            host->Paint();
}

void TWindowSystem::FirstFramePresented() {
    // The flag drops before the work starts, so a call made from within that work returns here.
    if (!std::exchange(m_firstFrame, false))
        return;
    if (!CheckFontRecord())
        return;
    std::vector<TWindowHost*> hosts;
    for (const auto& [window, host] : m_hosts)
        hosts.push_back(host);
    for (TWindowHost* host : hosts)
        if (Find(host->Window()) == host) // a control's reaction may free another window
            host->Top().FontFilesChanged();
}

} // namespace kt
