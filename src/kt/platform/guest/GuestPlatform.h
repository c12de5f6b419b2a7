#pragma once
// The platform of a guest inside another toolkit's program (Qt, GTK, FLTK): our windows are
// surfaces that the host owns and shows. The host pushes input, sizes and focus in; each push
// runs our pending work (events, due timers, painting) and returns, so our loop never blocks
// inside the host's. Painted rectangles go to the window's client (GuestWindowClient), our
// timers to the host's (GuestHost::ScheduleTimer).
//
//   GuestPlatform guest(host, [] { loop.ProcessMessages(); return loop.NextDue(); });
//   guest.SetClient(window, &widget);
//   guest.Deliver({.Kind = EventKind::MouseDown, .Window = window, .X = 3, .Y = 4});
//
// A modal loop of ours (RunUntil) never waits here: with nothing queued WaitEvent answers Dry.
#include "kt/Export.h"
#include "kt/platform/Platform.h"
#include "kt/platform/ScreenScale.h"
#include "kt/platform/guest/GuestHost.h"

#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace kt {

class KT_API GuestPlatform : public Platform {
public:
    // Runs every pending event, due timer and paint of ours; answers when the next timer is due.
    using Pump = std::function<TimePoint()>;
    struct Window {
        WindowSpec Spec;
        bool Visible = false;
        GuestWindowClient* Client = nullptr;
        std::vector<uint8_t> Pixels; // BGR, Stride = ClientWidth * 3, as last presented
    };

    // The host outlives the platform.
    GuestPlatform(GuestHost& host, Pump pump, int pixelsPerInch = kBasePixelsPerInch);

    const char* Name() const override { return "guest"; }

    // The host's pushes. Each runs our pending work before it returns; one made while that
    // work runs (a host callback pushing back) is queued and taken by the same run.
    void Deliver(PlatformEvent event);
    // The host gave the surface this size (at least 1 x 1); our window follows.
    void Resize(WindowId window, int width, int height);
    // The host's timer for ScheduleTimer came.
    void RunDue() { RunPending(); }
    // Runs what a direct call into our controls left pending (a property the host wrote).
    void RunPending();
    // Which host surface shows the window; null: none. Not owned.
    void SetClient(WindowId window, GuestWindowClient* client);

    // The window's pixels as last presented; an unknown window gives an empty view.
    PixelView Pixels(WindowId window) const;
    const Window* Find(WindowId window) const;

    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowTitle(WindowId window, const std::string& title) override;
    void SetClientSize(WindowId window, int width, int height) override;
    PlatformRect ClientBounds(WindowId window) override;
    void SetWindowPosition(WindowId window, int left, int top) override;
    void SetWindowStyle(WindowId window, const WindowSpec& spec) override;
    void SetWindowState(WindowId, WindowShowState) override {}
    PlatformRect ScreenBounds() override { return m_screen; }
    PlatformRect DesktopBounds() override { return m_screen; }
    void SetWindowIcon(WindowId, std::span<const IconImageView>) override {}
    void Present(WindowId window, const PixelView& pixels,
                 std::span<const PlatformRect> rects) override;
    WaitResult WaitEvent(PlatformEvent& event, TimePoint deadline) override;
    bool PollEvent(PlatformEvent& event) override;
    // Safe from a signal handler: only a flag.
    void Wake() override { m_wake = 1; }
    // Outside our work (a host's call starting a timer of ours) the host is told at once.
    void TimerStarted(TimePoint due) override;
    void StartTextInput(WindowId) override {}
    void StopTextInput(WindowId) override {}
    void SetCursor(CursorShape shape) override { m_host.SetCursor(shape); }
    std::string ClipboardText() override { return m_host.ClipboardText(); }
    void SetClipboardText(const std::string& text) override { m_host.SetClipboardText(text); }
    void ShowMessage(WindowId owner, const std::string& title, const std::string& text) override;
    int PixelsPerInch() override { return m_pixelsPerInch; }

    // The screen that our windows place themselves on (hints, centred forms).
    void SetScreenBounds(const PlatformRect& bounds) { m_screen = bounds; }

private:
    Window& Get(WindowId window);
    // Queued from our own side: the run under way takes it.
    void Queue(PlatformEvent event);
    static void CheckSize(int width, int height);

    GuestHost& m_host;
    Pump m_pump;
    int m_pixelsPerInch;
    std::map<WindowId, Window> m_windows;
    WindowId m_nextId = 1;
    std::deque<PlatformEvent> m_queue;
    volatile std::sig_atomic_t m_wake = 0;
    bool m_running = false; // RunPending is on the stack
    bool m_again = false;   // something arrived meanwhile
    TimePoint m_scheduled = kNoDeadline;
    PlatformRect m_screen{0, 0, 1920, 1080};
};

} // namespace kt
