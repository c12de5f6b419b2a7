#pragma once
// What a host toolkit does for the guest platform (GuestPlatform.h): it owns the surfaces our
// windows draw on, runs our timers on its own, and shows what only it can show.
#include "kt/Export.h"
#include "kt/platform/Platform.h"

#include <span>
#include <string>

namespace kt {

// The host's side of one window: the widget or surface that shows it.
class KT_API GuestWindowClient {
public:
    virtual ~GuestWindowClient() = default;
    // These rectangles of the window's pixels (GuestPlatform::Pixels) changed: repaint them.
    // Called from inside our pending work: schedule the repaint, do not run another loop.
    virtual void Repaint(WindowId window, std::span<const PlatformRect> rects) = 0;
    // Our side gave the window another client size (a panel arranging itself).
    virtual void Resized(WindowId window, int width, int height) = 0;
};

// The host's side of the whole platform.
class KT_API GuestHost {
public:
    virtual ~GuestHost() = default;
    // Our next timer is due at `due` (on Platform::Now), or kNoDeadline when none is: call
    // GuestPlatform::RunDue then. A later call replaces the earlier one.
    virtual void ScheduleTimer(TimePoint due) = 0;
    virtual void SetCursor(CursorShape) {}
    // A message box; by default one line on stderr.
    virtual void ShowMessage(const std::string& title, const std::string& text);
    virtual std::string ClipboardText() { return m_clipboard; }
    virtual void SetClipboardText(const std::string& text) { m_clipboard = text; }

private:
    std::string m_clipboard;
};

} // namespace kt
