#pragma once
// The one connection to the Wayland compositor that the platform and its pieces share: the
// globals it offers, bound at start in one round trip, and the blocking wait on its socket and
// a self-pipe (Wake, SIGTERM, SIGINT) in one poll().
#include "kt/platform/Platform.h"
#include "kt/platform/TerminateSignal.h"

#include "kt/platform/wayland/WlClient.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <poll.h>
#include <vector>

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwp_primary_selection_device_manager_v1;
struct zwp_text_input_manager_v3;

namespace kt {

class WlConnection {
public:
    // Connects to WAYLAND_DISPLAY (wayland-0 when unset); raises ENoDisplay with one line when
    // no compositor answers or it lacks what the platform needs (wl_shm, xdg-shell).
    static std::unique_ptr<WlConnection> Open();
    ~WlConnection();
    WlConnection(const WlConnection&) = delete;
    WlConnection& operator=(const WlConnection&) = delete;

    wl_display* Display() const { return m_display; }
    wl_compositor* Compositor() const { return m_compositor; }
    wl_shm* Shm() const { return m_shm; }
    xdg_wm_base* WmBase() const { return m_wmBase; }
    wl_seat* Seat() const { return m_seat; }
    // The seat's capabilities as last told (WL_SEAT_CAPABILITY_*), and who hears of a change.
    // They come while the globals are read, before any platform is there to listen.
    uint32_t SeatCapabilities() const { return m_seatCapabilities; }
    std::function<void(uint32_t capabilities)> SeatChanged;
    wl_data_device_manager* DataDeviceManager() const { return m_dataDeviceManager; }
    zxdg_decoration_manager_v1* DecorationManager() const { return m_decorations; }
    wp_fractional_scale_manager_v1* FractionalScale() const { return m_fractionalScale; }
    wp_viewporter* Viewporter() const { return m_viewporter; }
    // Bound at its first use (a frame of our own drawing): nullptr where there is none.
    wl_subcompositor* Subcompositor();
    zwp_primary_selection_device_manager_v1* PrimarySelectionManager() const {
        return m_primarySelection;
    }
    zwp_text_input_manager_v3* TextInputManager() const { return m_textInput; }
    // Device pixels per logical pixel of the first output: its mode's width over its logical
    // width (xdg-output) where the compositor tells both, so 1.5 at a fractional scale of 150 %;
    // else its integer scale; 1 without outputs.
    double DeviceScale() const;
    // The first output in device pixels, at 0, 0 (no client learns where outputs are).
    PlatformRect OutputBounds() const;
    // Device pixels per logical pixel of that output, as DeviceScale; 0 for one not known.
    double OutputScale(const wl_output* output) const;
    // After an output told new properties (its scale, mode or logical size).
    std::function<void()> OutputsChanged;
    // An output goes away; its proxy is destroyed right after.
    std::function<void(wl_output*)> OutputGone;

    // Sends what is queued; a broken connection ends the program.
    void Flush();
    // Handles what has arrived, then sleeps until the compositor writes, Wake() or a signal
    // comes, one of `extra` is ready (its revents then say how), or the deadline.
    void Dispatch(TimePoint deadline, std::vector<pollfd>* extra = nullptr);
    // Handles what has arrived without sleeping.
    void DispatchPending();
    // Reads what the compositor has written so far and handles it, without sleeping.
    void ReadWritten();
    // Waits until the compositor has answered everything sent before.
    void Roundtrip();

    void Wake(); // async-signal-safe
    // A Wake() or a signal waits to be taken: Dispatch would not sleep.
    bool Interrupted() const;
    bool TakeWake();      // Wake() was called since the last call
    bool TakeTerminate(); // a SIGTERM/SIGINT arrived since the last call

    // Ends the program with one line: the compositor is gone.
    [[noreturn]] static void Lost();

private:
    struct Output {
        WlConnection* Connection = nullptr;
        uint32_t Name = 0;
        wl_output* Proxy = nullptr;
        int Scale = 1;
        int Width = 0; // the current mode, in device pixels
        int Height = 0;
        zxdg_output_v1* Logical = nullptr;
        int LogicalWidth = 0; // as xdg-output tells it
        int LogicalHeight = 0;
    };
    void WatchLogicalSize(Output& output);
    explicit WlConnection(wl_display* display);
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, uint32_t name);
    static void OutputScaleChanged(void* data, wl_output* output, int32_t factor);
    static void OutputMode(void* data, wl_output* output, uint32_t flags, int32_t width,
                           int32_t height, int32_t refresh);
    static void LogicalSize(void* data, zxdg_output_v1* output, int32_t width, int32_t height);
    static void OutputDone(void* data);
    static void Capabilities(void* data, wl_seat* seat, uint32_t capabilities);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    xdg_wm_base* m_wmBase = nullptr;
    wl_seat* m_seat = nullptr;
    uint32_t m_seatCapabilities = 0;
    wl_data_device_manager* m_dataDeviceManager = nullptr;
    zxdg_decoration_manager_v1* m_decorations = nullptr;
    wp_fractional_scale_manager_v1* m_fractionalScale = nullptr;
    wp_viewporter* m_viewporter = nullptr;
    zxdg_output_manager_v1* m_outputManager = nullptr;
    uint32_t m_subcompositorName = 0; // its global, while not bound
    wl_subcompositor* m_subcompositor = nullptr;
    zwp_primary_selection_device_manager_v1* m_primarySelection = nullptr;
    zwp_text_input_manager_v3* m_textInput = nullptr;
    std::vector<std::unique_ptr<Output>> m_outputs;
    int m_pipe[2] = {-1, -1}; // read end, write end; non-blocking
    std::atomic<bool> m_wake{false};
    // SIGTERM and SIGINT write to the pipe while this connection lives (an ignored one stays so).
    std::unique_ptr<TerminateSignal> m_termSignal;
    std::unique_ptr<TerminateSignal> m_intSignal;
    int m_oldPipe = -1;
};

} // namespace kt
