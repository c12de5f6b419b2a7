#pragma once
// Real windows on X11 through XCB, with nothing between: one connection, windows whose pixels
// come through MIT-SHM (or PutImage), a wait that sleeps in poll(). The pieces live in files of
// their own; this class wires them to the Platform interface. A window's WindowId is its X id.
#include "kt/platform/Platform.h"
#include "kt/platform/PresentTrace.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <vector>

namespace kt {

class XcbClipboard;
class XcbConnection;
class XcbCursors;
class XcbKeyboard;
class XcbPresenter;
class XcbScreen;
struct XcbPixelFormat;

class X11Platform : public Platform {
public:
    // Connects to DISPLAY; raises ENoDisplay when no server answers or its screen's pixels are
    // not of a kind the platform draws.
    KT_API static std::unique_ptr<Platform> Open();
    ~X11Platform() override;

    const char* Name() const override { return "x11"; }

    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowTitle(WindowId window, const std::string& title) override;
    void SetClientSize(WindowId window, int width, int height) override;
    PlatformRect ClientBounds(WindowId window) override;
    void SetWindowPosition(WindowId window, int left, int top) override;
    void SetWindowStyle(WindowId window, const WindowSpec& spec) override;
    void SetWindowState(WindowId window, WindowShowState state) override;
    PlatformRect ScreenBounds() override;
    PlatformRect DesktopBounds() override;
    void SetWindowIcon(WindowId window, std::span<const IconImageView> images) override;
    void Present(WindowId window, const PixelView& pixels,
                 std::span<const PlatformRect> rects) override;
    WaitResult WaitEvent(PlatformEvent& event, TimePoint deadline) override;
    bool PollEvent(PlatformEvent& event) override;
    void Wake() override;
    bool WatchDescriptor(int fd, short events) override;
    void UnwatchDescriptor(int fd) override;
    CaretBlinkSettings CaretBlink() override;
    void StartTextInput(WindowId window) override;
    void StopTextInput(WindowId window) override;
    void SetCursor(CursorShape shape) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    std::string PrimarySelectionText() override;
    void SetPrimarySelection(const TextSource& source) override;
    void ShowMessage(WindowId owner, const std::string& title, const std::string& text) override;
    int PixelsPerInch() override;

private:
    // What the platform knows of one of its windows.
    struct Window {
        WindowSpec Style;    // Kind and the frame: Resizable, Decorated, Role, buttons
        PlatformRect Client; // on the screen, as last heard from the server
        int FrameLeft = 0;   // the window manager's frame around it (_NET_FRAME_EXTENTS)
        int FrameTop = 0;
        uint32_t Parent = 0; // the root, or the frame a window manager put it in
        // While hidden: the state ShowWindow shows it in.
        std::optional<WindowShowState> Hidden = WindowShowState::Normal;
        WindowShowState State = WindowShowState::Normal; // as last reported
        // The first request of the last present of the whole client area, 0 before one.
        uint32_t PaintedFrom = 0;
        bool Presented = false; // once: what the first frame does not need waits for it
        // _NET_WM_ICON as given before the first present; sent after it.
        std::optional<std::vector<uint32_t>> PendingIcon;
    };
    // A press, for telling double clicks (as SDL does: within 500 ms and 32 pixels).
    struct Click {
        uint32_t Time = 0;
        int X = 0;
        int Y = 0;
        int Count = 0;
        WindowId Window = kNoWindow;
    };

    X11Platform(std::unique_ptr<XcbConnection> connection, const XcbPixelFormat& format);
    Window* Find(WindowId window);
    void Push(const PlatformEvent& event);
    void PushMove(xcb_window_t window, int x, int y, uint16_t state);
    void PushMoved(WindowId id, const Window& w);
    XcbClipboard& Clipboard(); // made on first use
    void SendIcon(xcb_window_t window, const std::vector<uint32_t>& data);
    // The icon held back for the first frame, now; nothing is held back after.
    void SendPendingIcon(xcb_window_t window, Window& w);
    // Turns whatever arrives into events on m_events (X11Events.cpp).
    void Handle(const xcb_generic_event_t& e);
    void HandleButton(const xcb_button_press_event_t& e, bool press);
    void HandleConfigure(Window& w, const xcb_configure_notify_event_t& e);
    void HandleClientMessage(Window& w, const xcb_client_message_event_t& e);
    void HandleProperty(WindowId id, Window& w, const xcb_property_notify_event_t& e);
    void ReportState(WindowId id, Window& w);
    void MapHidden(WindowId id, Window& w); // X11Windows.cpp

    std::unique_ptr<XcbConnection> m_connection;
    std::vector<pollfd> m_watched;      // WatchDescriptor's, handed to the connection
    std::deque<PlatformEvent> m_events; // translated, not yet taken; the keyboard adds to it too
    std::unique_ptr<XcbPresenter> m_presenter;
    std::unique_ptr<XcbScreen> m_screen;
    std::unique_ptr<XcbCursors> m_cursors;     // made on the first change of shape
    std::unique_ptr<XcbClipboard> m_clipboard; // made on first use
    std::unique_ptr<XcbKeyboard> m_keyboard;   // asks the server nothing before the first key
    std::map<WindowId, Window> m_windows;
    std::vector<WindowId> m_order;   // in order of creation: the first one hears SIGTERM
    std::array<Click, 3> m_clicks{}; // per MouseButtonId
    CursorShape m_cursor = CursorShape::Arrow;
    PresentTrace m_trace; // KT_TRACE=1: start-up and input-to-screen times on stderr
};

} // namespace kt
