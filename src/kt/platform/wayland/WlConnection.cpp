/*
 * Connects to the compositor, binds what it offers as the registry announces it, and runs the wait
 * at the heart of the event loop. The static callbacks get the connection or one of its Output
 * records as their data pointer, and they run inside whichever call dispatches: Roundtrip during
 * Open, later Dispatch, DispatchPending or ReadWritten. A self-pipe lets Wake and the signal
 * handler end a poll, while m_wake and g_terminate hold the news until TakeWake or TakeTerminate
 * collects it. A failed flush, read or dispatch ends the program through Lost.
 */
#include "kt/platform/wayland/WlConnection.h"

#include "kt/platform/PresentTrace.h"
#include "kt/platform/wayland/OutputScale.h"

#include "fractional-scale-client.h"
#include "primary-selection-client.h"
#include "text-input-client.h"
#include "viewporter-client.h"
#include "xdg-decoration-client.h"
#include "xdg-output-client.h"
#include "xdg-shell-client.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace kt {

namespace {

// The write end of the pipe of the connection that took the signals, for the handler.
std::atomic<int> g_signalPipe{-1};
// The flag records the signal and the byte in the pipe merely ends a poll, so a write that fails
// on a full pipe loses nothing.
volatile sig_atomic_t g_terminate = 0;

// Keeps to what a signal handler may do: set a flag, load an atomic and call write().
extern "C" void OnWaylandTerminateSignal(int) {
    // The handler may interrupt code between a failed call and its look at errno, as in Flush, so
    // errno is put back at the end.
    const int saved = errno;
    g_terminate = 1;
    const int fd = g_signalPipe.load();
    // It is -1 while no connection has its pipe installed.
    if (fd >= 0)
        (void)!write(fd, "t", 1);
    errno = saved;
}

// Needs a non-blocking descriptor: the loop ends when read() fails on the empty pipe, where a
// blocking one would hang. Many wakes before one poll are thus swallowed together.
void DrainPipe(int fd) {
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

// Gives poll() its timeout in milliseconds: -1 to wait without end, 0 for a deadline already past.
int PollTimeout(TimePoint deadline) {
    if (deadline == kNoDeadline)
        return -1;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    // Rounded up, so 0.3 ms left waits 1 ms; rounded down it would be 0 and the loop would spin
    // until the deadline. The cap keeps a far deadline within poll's int.
    return int(
        std::min<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), INT_MAX));
}

// An empty variable counts as unset. The name serves the checks and messages here;
// wl_display_connect(nullptr) reads the variable itself.
std::string DisplayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

// The compositor pings to tell a hung client from a busy one.
void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    // The pong goes out only when events are dispatched, so a program that stays away from the
    // loop for long looks hung.
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {Ping};

// Version 6 tells each surface its preferred buffer scale, where this system's protocol has it.
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
constexpr uint32_t kCompositorVersion = WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION;
#else
// Version 4 is the lowest with wl_surface_damage_buffer, which WlDecoration uses.
constexpr uint32_t kCompositorVersion = 4;
#endif

// Does nothing but must exist: libwayland aborts when an event arrives for a null listener entry.
void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}

} // namespace

std::unique_ptr<WlConnection> WlConnection::Open() {
    // A socket name is looked for in XDG_RUNTIME_DIR; without one libwayland would say so on
    // stderr before our own line.
    const std::string name = DisplayName();
    // Without libwayland-client there is no Wayland here; Select then tries X11.
    try {
        // Called for the exception it may throw; its result is dropped.
        lateapi::WaylandClientApi();
    } catch (const Exception& e) {
        throw ENoDisplay(std::string("no display: ") + e.what());
    }
    TracePhase("wayland loaded");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An absolute path such as /tmp/wl needs no runtime directory. For any other name an unset or
    // empty XDG_RUNTIME_DIR leaves display null without asking libwayland.
    wl_display* display =
        name.starts_with('/') || (runtime && *runtime) ? wl_display_connect(nullptr) : nullptr;
    if (!display)
        throw ENoDisplay("no display: cannot connect to the Wayland compositor \"" + DisplayName() +
                         "\": set WAYLAND_DISPLAY or DISPLAY, or run with KT_PLATFORM=headless");
    TracePhase("connected");
    // From here the pointer owns the display, so the throw below also gives back the signal
    // handlers and the pipe through the destructor.
    std::unique_ptr<WlConnection> c(new WlConnection(display));
    c->Roundtrip(); // the globals
    TracePhase("globals");
    // The outputs' scales and sizes: the first frame is drawn at their device size.
    if (!c->m_outputs.empty()) {
        // The outputs were bound by callbacks inside the first round trip, so the answers to those
        // binds are sure to be here only after a second one.
        c->Roundtrip();
        TracePhase("outputs");
    }
    if (!c->m_compositor || !c->m_shm || !c->m_wmBase)
        throw ENoDisplay("no display: the Wayland compositor \"" + DisplayName() +
                         "\" offers no xdg-shell windows with shared-memory buffers");
    return c;
}

WlConnection::WlConnection(wl_display* display) : m_display(display) {
    if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        // A throwing constructor gets no destructor call, so the display is closed by hand.
        wl_display_disconnect(display);
        throw EOutOfResources("Cannot make a pipe for the event loop");
    }
    g_terminate = 0;
    // The pipe is in place before the handlers are, so the first signal already finds it. The
    // earlier descriptor is kept for the destructor, which means that nested connections must end
    // in the reverse order of their making.
    m_oldPipe = g_signalPipe.exchange(m_pipe[1]);
    m_termSignal = std::make_unique<TerminateSignal>(SIGTERM, OnWaylandTerminateSignal);
    m_intSignal = std::make_unique<TerminateSignal>(SIGINT, OnWaylandTerminateSignal);
    // Static because libwayland keeps the pointer to a listener and not a copy; the same holds for
    // the other listeners here.
    static const wl_registry_listener listener = {Global, GlobalRemove};
    m_registry = wl_display_get_registry(display);
    wl_registry_add_listener(m_registry, &listener, this);
}

// The handlers are removed first and the pipe is closed last, so that no signal is left writing to
// a closed descriptor. Proxies go before the display they belong to.
WlConnection::~WlConnection() {
    m_intSignal.reset();
    m_termSignal.reset();
    g_signalPipe.store(m_oldPipe);
    for (auto& o : m_outputs) {
        if (o->Logical)
            zxdg_output_v1_destroy(o->Logical);
        wl_output_destroy(o->Proxy);
    }
    if (m_outputManager)
        zxdg_output_manager_v1_destroy(m_outputManager);
    if (m_textInput)
        zwp_text_input_manager_v3_destroy(m_textInput);
    if (m_primarySelection)
        zwp_primary_selection_device_manager_v1_destroy(m_primarySelection);
    if (m_viewporter)
        wp_viewporter_destroy(m_viewporter);
    if (m_subcompositor)
        wl_subcompositor_destroy(m_subcompositor);
    if (m_fractionalScale)
        wp_fractional_scale_manager_v1_destroy(m_fractionalScale);
    if (m_decorations)
        zxdg_decoration_manager_v1_destroy(m_decorations);
    if (m_dataDeviceManager)
        wl_data_device_manager_destroy(m_dataDeviceManager);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_wmBase)
        xdg_wm_base_destroy(m_wmBase);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    wl_registry_destroy(m_registry);
    // Sends the destroy requests queued above, which disconnecting alone would not do.
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
    close(m_pipe[0]);
    close(m_pipe[1]);
}

// Runs for each global, at start and when one appears later. The null tests make the first of a
// kind win; outputs are the exception and are all kept from version 2 on.
void WlConnection::Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                          uint32_t version) {
    auto* c = static_cast<WlConnection*>(data);
    // As a string_view, so that == compares the text and not the pointers.
    const std::string_view what = interface;
    // Binding above the offered version is a protocol error, and binding above `wanted` could
    // bring events the listeners have no entry for. A seat offered at 9 is bound at 5, one offered
    // at 4 at 4.
    auto bind = [&](const wl_interface* i, uint32_t wanted) {
        return wl_registry_bind(registry, name, i, std::min(version, wanted));
    };
    if (what == wl_compositor_interface.name && !c->m_compositor) {
        c->m_compositor =
            static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
    } else if (what == wl_shm_interface.name && !c->m_shm) {
        c->m_shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (what == xdg_wm_base_interface.name && !c->m_wmBase) {
        c->m_wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(c->m_wmBase, &kWmBaseListener, c);
    } else if (what == wl_seat_interface.name && !c->m_seat) {
        c->m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        static const wl_seat_listener listener = {Capabilities,
                                                  [](void*, wl_seat*, const char*) {}};
        wl_seat_add_listener(c->m_seat, &listener, c);
    } else if (what == wl_data_device_manager_interface.name && !c->m_dataDeviceManager) {
        c->m_dataDeviceManager =
            static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
    } else if (what == zxdg_decoration_manager_v1_interface.name && !c->m_decorations) {
        c->m_decorations = static_cast<zxdg_decoration_manager_v1*>(
            bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (what == wp_fractional_scale_manager_v1_interface.name && !c->m_fractionalScale) {
        c->m_fractionalScale = static_cast<wp_fractional_scale_manager_v1*>(
            bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (what == wl_subcompositor_interface.name && !c->m_subcompositorName) {
        // Only the name is noted; Subcompositor binds it when somebody asks.
        c->m_subcompositorName = name;
    } else if (what == wp_viewporter_interface.name && !c->m_viewporter) {
        c->m_viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (what == zxdg_output_manager_v1_interface.name && !c->m_outputManager) {
        c->m_outputManager =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
        // Outputs may be announced before or after this manager. Those already here are caught up
        // now, later ones by the call in the wl_output branch.
        for (auto& o : c->m_outputs)
            c->WatchLogicalSize(*o);
    } else if (what == zwp_primary_selection_device_manager_v1_interface.name &&
               !c->m_primarySelection) {
        c->m_primarySelection = static_cast<zwp_primary_selection_device_manager_v1*>(
            bind(&zwp_primary_selection_device_manager_v1_interface, 1));
    } else if (what == zwp_text_input_manager_v3_interface.name && !c->m_textInput) {
        c->m_textInput =
            static_cast<zwp_text_input_manager_v3*>(bind(&zwp_text_input_manager_v3_interface, 1));
    } else if (what == wl_output_interface.name && version >= 2) {
        // Version 1 has neither the scale nor the done event that the code below relies on.
        auto output = std::make_unique<Output>();
        output->Connection = c;
        output->Name = name;
        output->Proxy = static_cast<wl_output*>(bind(&wl_output_interface, 2));
        // The two null entries are for events of version 4, which a proxy bound at version 2 does
        // not get.
        static const wl_output_listener listener = {
            OutputGeometry,
            WlConnection::OutputMode,
            [](void* data, wl_output*) { WlConnection::OutputDone(data); },
            OutputScaleChanged,
            nullptr,
            nullptr};
        // The listener keeps the Output's address; it stays valid as m_outputs grows because the
        // vector holds pointers and not the records.
        wl_output_add_listener(output->Proxy, &listener, output.get());
        c->WatchLogicalSize(*output);
        c->m_outputs.push_back(std::move(output));
    }
}

// A name of 0 means that none was announced, and the result is then nullptr. Later calls return
// the proxy bound first.
wl_subcompositor* WlConnection::Subcompositor() {
    if (!m_subcompositor && m_subcompositorName)
        m_subcompositor = static_cast<wl_subcompositor*>(
            wl_registry_bind(m_registry, m_subcompositorName, &wl_subcompositor_interface, 1));
    return m_subcompositor;
}

// Only outputs are followed here; when another global goes away, its proxy stays as it is.
void WlConnection::GlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto* c = static_cast<WlConnection*>(data);
    std::erase_if(c->m_outputs, [c, name](const std::unique_ptr<Output>& o) {
        if (o->Name != name)
            return false;
        // Called while the proxy is still valid and listed. The listener must not dispatch events
        // from here, as a change to m_outputs in the middle of erase_if would break it.
        if (c->OutputGone)
            c->OutputGone(o->Proxy);
        if (o->Logical)
            zxdg_output_v1_destroy(o->Logical);
        wl_output_destroy(o->Proxy);
        return true;
    });
}

// Stored without telling anyone: the done event that follows calls OutputsChanged once the
// properties are together. A factor below 1 becomes 1.
void WlConnection::OutputScaleChanged(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->Scale = std::max(1, int(factor));
}

void WlConnection::OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
                              int32_t) {
    // An output may list modes it is not using; those lack this flag and would overwrite the real
    // size.
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Output*>(data)->Width = width;
        static_cast<Output*>(data)->Height = height;
    }
}

void WlConnection::Capabilities(void* data, wl_seat*, uint32_t capabilities) {
    auto* c = static_cast<WlConnection*>(data);
    // Stored before the call, so a listener that asks SeatCapabilities gets the new value.
    c->m_seatCapabilities = capabilities;
    if (c->SeatChanged)
        c->SeatChanged(capabilities);
}

// May be called at any time for an output: it does nothing before the manager is known or when the
// output is already watched.
void WlConnection::WatchLogicalSize(Output& output) {
    if (!m_outputManager || output.Logical)
        return;
    output.Logical = zxdg_output_manager_v1_get_xdg_output(m_outputManager, output.Proxy);
    static const zxdg_output_v1_listener listener = {
        [](void*, zxdg_output_v1*, int32_t, int32_t) {}, LogicalSize,
        [](void* data, zxdg_output_v1*) { OutputDone(data); },
        [](void*, zxdg_output_v1*, const char*) {}, [](void*, zxdg_output_v1*, const char*) {}};
    zxdg_output_v1_add_listener(output.Logical, &listener, &output);
}

void WlConnection::LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    static_cast<Output*>(data)->LogicalWidth = width;
    static_cast<Output*>(data)->LogicalHeight = height;
}

// Shared by the done events of wl_output and xdg-output, so one change may call OutputsChanged
// twice; listeners must bear a repeat.
void WlConnection::OutputDone(void* data) {
    WlConnection* c = static_cast<Output*>(data)->Connection;
    if (c->OutputsChanged)
        c->OutputsChanged();
}

// An output whose mode has not come yet also gives 0, like an unknown one, so callers must check
// before dividing.
double WlConnection::OutputScale(const wl_output* output) const {
    for (const auto& o : m_outputs)
        if (o->Proxy == output)
            return o->Width > 0 && o->Height > 0
                       ? OutputDeviceScale(o->Width, o->Height, o->LogicalWidth, o->LogicalHeight,
                                           o->Scale)
                       : 0;
    return 0;
}

PlatformRect WlConnection::OutputBounds() const {
    for (const auto& o : m_outputs)
        if (o->Width > 0 && o->Height > 0)
            return {0, 0, o->Width, o->Height};
    return {0, 0, 1024, 768}; // before any output told its size
}

// Passes over outputs without a mode just as OutputBounds does, so both speak of the same output.
double WlConnection::DeviceScale() const {
    for (const auto& o : m_outputs)
        if (o->Width > 0 && o->Height > 0)
            return OutputDeviceScale(o->Width, o->Height, o->LogicalWidth, o->LogicalHeight,
                                     o->Scale);
    return 1;
}

// Writes straight to the descriptor, since _exit does not flush stdio's buffers.
void WlConnection::Lost() {
    const char* name = program_invocation_short_name;
    const char message[] = ": lost the connection to the Wayland compositor\n";
    (void)!write(STDERR_FILENO, name, std::strlen(name));
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    // Not exit(): the connection is broken, and destructors would only try to talk over it.
    _exit(1);
}

// What a full socket did not take stays queued in libwayland, so the flush is repeated until
// everything is out. A signal during the wait merely goes round again.
void WlConnection::Flush() {
    while (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN)
            Lost();
        // The socket is full: wait until the compositor has read some.
        pollfd p{wl_display_get_fd(m_display), POLLOUT, 0};
        if (poll(&p, 1, -1) < 0 && errno != EINTR)
            Lost();
    }
}

void WlConnection::DispatchPending() {
    if (wl_display_dispatch_pending(m_display) < 0)
        Lost();
}

void WlConnection::ReadWritten() {
    // prepare_read refuses while events are still queued, hence the loop. Once it succeeds it must
    // be paired with read_events or cancel_read, or a later read would wait for this one.
    while (wl_display_prepare_read(m_display) != 0)
        DispatchPending();
    Flush();
    pollfd fd = {wl_display_get_fd(m_display), POLLIN, 0};
    if (poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLERR | POLLHUP))) {
        if (wl_display_read_events(m_display) < 0)
            Lost();
    } else {
        wl_display_cancel_read(m_display);
    }
    DispatchPending();
}

void WlConnection::Roundtrip() {
    if (wl_display_roundtrip(m_display) < 0)
        Lost();
}

// The order matters: queued events are handled first, then requests are sent, since sleeping on
// unsent requests could mean waiting for an answer to something the compositor has not seen.
void WlConnection::Dispatch(TimePoint deadline, std::vector<pollfd>* extra) {
    while (wl_display_prepare_read(m_display) != 0)
        DispatchPending();
    Flush();
    // A Wake before this test is seen in the flag, and one after it leaves a byte that ends the
    // poll, so none is slept through. This return and a timeout both leave the revents of `extra`
    // untouched.
    if (m_wake.load() || g_terminate) {
        wl_display_cancel_read(m_display);
        return;
    }
    // Slot 0 is the socket and slot 1 the pipe, so extra[i] sits at 2 + i.
    std::vector<pollfd> fds = {{wl_display_get_fd(m_display), POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
    if (extra)
        fds.insert(fds.end(), extra->begin(), extra->end());
    const int n = poll(fds.data(), nfds_t(fds.size()), PollTimeout(deadline));
    if (n <= 0) {
        wl_display_cancel_read(m_display);
        // EINTR is a normal return: the caller gets to look at TakeTerminate.
        if (n < 0 && errno != EINTR)
            Lost();
        return;
    }
    // Errors and hang-ups are read too, so that the failing read reports them. Reading only queues
    // the events; the callbacks run in DispatchPending at the end.
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
        if (wl_display_read_events(m_display) < 0)
            Lost();
    } else {
        wl_display_cancel_read(m_display);
    }
    // Leftover bytes would end the next poll at once. The flags stay set for TakeWake and
    // TakeTerminate.
    if (fds[1].revents & POLLIN)
        DrainPipe(m_pipe[0]);
    if (extra)
        for (size_t i = 0; i < extra->size(); ++i)
            (*extra)[i].revents = fds[2 + i].revents;
    DispatchPending();
}

// The flag is set before the byte is written, so a loop woken by it finds the flag. A full pipe
// refuses the byte, but then it already holds enough to wake the poll.
void WlConnection::Wake() {
    m_wake.store(true);
    (void)!write(m_pipe[1], "w", 1);
}

bool WlConnection::Interrupted() const {
    return m_wake.load() || g_terminate;
}

bool WlConnection::TakeWake() {
    // Reads and clears in one step, so a Wake from another thread is not lost in between.
    return m_wake.exchange(false);
}

bool WlConnection::TakeTerminate() {
    const bool asked = g_terminate;
    g_terminate = 0;
    return asked;
}

} // namespace kt
