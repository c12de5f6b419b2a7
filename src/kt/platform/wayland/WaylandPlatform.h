#pragma once
// Real windows on a Wayland compositor through libwayland-client: xdg-shell toplevels (hints
// as xdg_popups), wl_shm buffers presented on the compositor's frame callbacks, the seat's
// pointer and keyboard. The pieces live in files of their own; this class wires them to the
// Platform interface. What Wayland does not let a client do (place its windows, name an icon)
// is not done: the compositor places them, and says nothing of where.
#include "kt/platform/Platform.h"
#include "kt/platform/PresentTrace.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <vector>

struct wl_callback;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xdg_popup;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace kt {

struct WlPointerOtherEvent;

class WlBuffers;
class WlClipboard;
class WlConnection;
class WlCursors;
class WlDecoration;
class WlKeyboard;
class WlPointer;
class WlPrimarySelection;
class WlSends;
class WlTextInput;

class WaylandPlatform : public Platform {
public:
    // Connects to WAYLAND_DISPLAY; raises ENoDisplay when no compositor answers there or it
    // offers no xdg-shell.
    KT_API static std::unique_ptr<Platform> Open();
    ~WaylandPlatform() override;

    const char* Name() const override { return "wayland"; }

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
    void StartTextInput(WindowId window) override;
    void StopTextInput(WindowId window) override;
    void SetTextInputCaret(WindowId window, const PlatformRect& caret) override;
    void SetCursor(CursorShape shape) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    std::string PrimarySelectionText() override;
    void SetPrimarySelection(const TextSource& source) override;
    void ShowMessage(WindowId owner, const std::string& title, const std::string& text) override;
    int PixelsPerInch() override;

    // What the platform knows of one of its windows (WaylandWindows.cpp).
    struct Window {
        WaylandPlatform* Platform = nullptr;
        WindowId Id = kNoWindow;
        WindowSpec Style;
        int Width = 1; // the client area
        int Height = 1;
        wl_surface* Surface = nullptr;
        // While shown: its role.
        xdg_surface* XdgSurface = nullptr;
        xdg_toplevel* Toplevel = nullptr;
        xdg_popup* Popup = nullptr;
        WindowId Parent = kNoWindow; // the toplevel a popup stands on
        zxdg_toplevel_decoration_v1* Decoration = nullptr;
        uint32_t DecorationMode = 0; // as the compositor last answered; 0 before it has
        // The frame we draw where the compositor draws none (WaylandFrames.cpp).
        std::unique_ptr<WlDecoration> Chrome;
        WindowId Owner = kNoWindow;      // the toplevel a dialog of ours stands on
        wp_viewport* Viewport = nullptr; // made at the first scale other than 1
        int LogicalWidth = 0;            // the viewport's size, last set
        int LogicalHeight = 0;
        int BufferScale = 1; // without a viewporter: the buffer scale last set
        // What the compositor tells of the scale it shows the window at (WaylandScale.cpp):
        // a toplevel's preferred scale (fractional-scale-v1; 0 until told), its preferred
        // whole buffer scale (0 until told), and the outputs it is on.
        wp_fractional_scale_v1* FractionalScale = nullptr;
        double PreferredScale = 0;
        int PreferredBufferScale = 0;
        std::vector<wl_output*> Outputs;
        // After a change of scale: ScaleChanged events not yet taken, then whether the toolkit
        // has yet to present the window at the new scale. Nothing is committed meanwhile, so
        // the compositor never shows a frame of the old scale at the new one.
        int ScaleEvents = 0;
        bool AwaitRescaled = false;
        bool Configured = false;      // the compositor's first configure came
        wl_callback* Frame = nullptr; // a frame is on its way to the screen
        std::unique_ptr<WlBuffers> Buffers;
        WindowShowState Wanted = WindowShowState::Normal; // how ShowWindow shows it
        WindowShowState State = WindowShowState::Normal;  // as last reported
        // The compositor's last suggestion, taken at its xdg_surface configure.
        int ConfigureWidth = 0;
        int ConfigureHeight = 0;
        bool ConfigureMaximized = false;
        bool ConfigureActivated = false;
        ~Window();
    };

private:
    friend struct WaylandWindowEvents;
    explicit WaylandPlatform(std::unique_ptr<WlConnection> connection);
    Window* Find(WindowId window);
    Window* FindSurface(wl_surface* surface);
    void Push(const PlatformEvent& event);
    // A press of the held key once its time has come, unless its release is already written.
    void RepeatHeldKey();
    // Sleeps in the connection's wait, the clipboard's readers watched too.
    void Dispatch(TimePoint deadline);
    WlClipboard& Clipboard();               // made on first use
    WlPrimarySelection& PrimarySelection(); // made on first use
    WlSends& Sends();
    // WaylandWindows.cpp
    void Map(Window& w);
    void Unmap(Window& w);
    void ApplySizeHints(Window& w);
    void Commit(Window& w);
    void Configured(Window& w);
    // Reads the compositor's answers until `w`'s first configure (bounded).
    void AwaitConfigure(Window& w);
    static void FrameDone(void* data, wl_callback* callback, uint32_t time);
    // The seat's pointer and keyboard come and go with its capabilities.
    void SeatChanged(uint32_t capabilities);
    // WaylandFrames.cpp: the frame of a toplevel where the compositor leaves it to us.
    bool WantsOwnFrame(const Window& w) const;
    // Makes, shows or takes away the frame as the window is now.
    void UpdateFrame(Window& w);
    // What our frame adds to the client area's logical size, across and down.
    void FrameExtents(const Window& w, bool maximized, int& width, int& height) const;
    void ForgetFrame(Window& w); // takes the frame away
    void CommitGeometry(Window& w);
    bool IsFrameSurface(wl_surface* surface);
    void FramePointer(const WlPointerOtherEvent& event);
    // The toplevel that popups open from: the one with the keyboard or the pointer, else the
    // first shown.
    Window* PopupParent();
    // Device pixels (the toolkit's) to the compositor's logical ones and back.
    int Logical(int device) const;
    int Device(int logical) const;
    // WaylandScale.cpp: the scale follows what the compositor says of the first toplevel.
    void WatchScale(Window& w);
    void SetSurfaceScale(Window& w, int bufferWidth, int bufferHeight);
    double SurfaceScale(const Window& w) const;
    // At a fractional scale a buffer of `device` pixels may end inside a logical pixel; the
    // compositor then resamples all of it (KWin does). This is the size at or a little above
    // it that fills whole logical pixels, which the buffer is made at.
    int WholeLogical(const Window& w, int device) const;
    // What the compositor said may change the scale: looked at once the events that came
    // together are handled (TakeScale), as one scale may follow another in them, and before a
    // configure is answered with a frame.
    void FollowScale();
    void TakeScale();
    void ApplyScale(double scale);
    void ScaleEventTaken(const PlatformEvent& event);
    static void SurfaceEnter(void* data, wl_surface* surface, wl_output* output);
    static void SurfaceLeave(void* data, wl_surface* surface, wl_output* output);
    static void PreferredScaleChanged(void* data, wp_fractional_scale_v1* scale, uint32_t value);

    std::unique_ptr<WlConnection> m_connection;
    std::deque<PlatformEvent> m_events; // translated, not yet taken; input adds to it too
    std::map<WindowId, std::unique_ptr<Window>> m_windows;
    std::vector<WindowId> m_order; // in order of creation: the first one hears SIGTERM
    WindowId m_nextId = 1;
    std::unique_ptr<WlPointer> m_pointer;
    std::unique_ptr<WlKeyboard> m_keyboard;
    std::unique_ptr<WlCursors> m_cursors; // made when the pointer first enters
    CursorShape m_cursor = CursorShape::Arrow;
    WindowId m_textWindow = kNoWindow;             // whose control takes text
    uint32_t m_serial = 0;                         // of the user's last press or key
    std::vector<pollfd> m_watched;                 // WatchDescriptor's
    std::unique_ptr<WlSends> m_sends;              // our clipboards' texts on their way out
    std::unique_ptr<WlClipboard> m_clipboard;      // made on first use
    std::unique_ptr<WlPrimarySelection> m_primary; // made on first use
    std::unique_ptr<WlTextInput> m_textInput;      // where the compositor offers it
    // Device pixels per logical pixel: the toolkit draws at the device size, the compositor
    // shows it 1:1 (through the viewport, at fractional scales). Guessed from the first output
    // at start, then what the compositor says of the first toplevel (FollowScale).
    double m_scale = 1;
    bool m_followScale = false; // FollowScale was called since the last TakeScale
    PresentTrace m_trace;
    bool m_firstCommitted = false; // a frame of the program has gone to the compositor
};

} // namespace kt
