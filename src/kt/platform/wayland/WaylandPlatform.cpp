#include "kt/platform/wayland/WaylandPlatform.h"

#include "kt/platform/ClipRects.h"
#include "kt/platform/ScreenScale.h"
#include "kt/platform/wayland/WlBuffers.h"
#include "kt/platform/wayland/WlClipboard.h"
#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlCursors.h"
#include "kt/platform/wayland/WlKeyboard.h"
#include "kt/platform/wayland/WlPointer.h"
#include "kt/platform/wayland/WlPrimarySelection.h"
#include "kt/platform/wayland/WlTextInput.h"
#include "kt/platform/wayland/WlTransfer.h"

#include "kt/platform/wayland/WlClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kt {

std::unique_ptr<Platform> WaylandPlatform::Open() {
    return std::unique_ptr<Platform>(new WaylandPlatform(WlConnection::Open()));
}

WaylandPlatform::WaylandPlatform(std::unique_ptr<WlConnection> connection)
    : m_connection(std::move(connection)) {
    m_scale = m_connection->DeviceScale();
    // Without a viewport only whole buffer scales can be told; the compositor shrinks the rest.
    if (!m_connection->Viewporter())
        m_scale = std::ceil(m_scale);
    if (wl_seat* seat = m_connection->Seat()) {
        m_connection->SeatChanged = [this](uint32_t capabilities) { SeatChanged(capabilities); };
        SeatChanged(m_connection->SeatCapabilities());
        // Before any window has the keyboard (WlTextInput.h); one request, no answer awaited.
        if (m_connection->TextInputManager())
            m_textInput = std::make_unique<WlTextInput>(m_connection->TextInputManager(), seat,
                                                        WlInput{m_events,
                                                                [this](wl_surface* s) {
                                                                    Window* w = FindSurface(s);
                                                                    return w ? w->Id : kNoWindow;
                                                                },
                                                                m_serial});
    }
    m_connection->OutputsChanged = [this] { FollowScale(); };
    m_connection->OutputGone = [this](wl_output* output) {
        for (auto& [id, w] : m_windows)
            std::erase(w->Outputs, output);
        FollowScale();
    };
    m_connection->Flush();
}

WaylandPlatform::~WaylandPlatform() {
    m_connection->OutputsChanged = nullptr;
    m_connection->OutputGone = nullptr;
    while (!m_order.empty())
        DestroyWindow(m_order.back());
    m_primary.reset();
    m_clipboard.reset();
    m_sends.reset();
    m_textInput.reset();
    m_pointer.reset();
    m_cursors.reset();
    m_keyboard.reset();
    m_connection->SeatChanged = nullptr;
    m_connection->Flush();
}

void WaylandPlatform::SeatChanged(uint32_t capabilities) {
    wl_seat* seat = m_connection->Seat();
    auto input = [this] {
        return WlInput{m_events,
                       [this](wl_surface* s) {
                           Window* w = FindSurface(s);
                           return w ? w->Id : kNoWindow;
                       },
                       m_serial};
    };
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (keyboard && !m_keyboard) {
        m_keyboard = std::make_unique<WlKeyboard>(seat, input());
        if (m_textWindow != kNoWindow)
            m_keyboard->StartTextInput(m_textWindow);
    } else if (!keyboard && m_keyboard) {
        m_keyboard.reset();
    }
    if (pointer && !m_pointer) {
        m_pointer = std::make_unique<WlPointer>(
            seat, input(),
            [this]() -> uint16_t { return m_keyboard ? m_keyboard->Modifiers() : 0; }, m_scale);
        m_pointer->Entered = [this](uint32_t serial) {
            if (!m_cursors)
                m_cursors = std::make_unique<WlCursors>(m_connection->Compositor(),
                                                        m_connection->Shm(), m_scale);
            m_cursors->Show(m_pointer->Get(), serial, m_cursor);
        };
        m_pointer->IsOther = [this](wl_surface* s) { return IsFrameSurface(s); };
        m_pointer->OnOther = [this](const WlPointerOtherEvent& e) { FramePointer(e); };
    } else if (!pointer && m_pointer) {
        m_pointer.reset();
    }
}

WaylandPlatform::Window* WaylandPlatform::Find(WindowId window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second.get();
}

WaylandPlatform::Window* WaylandPlatform::FindSurface(wl_surface* surface) {
    for (auto& [id, w] : m_windows)
        if (w->Surface == surface)
            return w.get();
    return nullptr;
}

void WaylandPlatform::Push(const PlatformEvent& event) {
    m_events.push_back(event);
}

void WaylandPlatform::RepeatHeldKey() {
    if (!m_keyboard || Clock::now() < m_keyboard->NextRepeat())
        return;
    // A program busy past the repeat's time (a long paste) has its release waiting in the
    // socket: read first, or each busy press would repeat, and make the next one longer.
    m_connection->ReadWritten();
    if (m_keyboard)
        m_keyboard->RepeatDue(Clock::now());
}

Platform::WaitResult WaylandPlatform::WaitEvent(PlatformEvent& event, TimePoint deadline) {
    bool late = false; // the deadline has passed and what had come was read
    for (;;) {
        RepeatHeldKey();
        if (!m_events.empty()) {
            event = std::move(m_events.front());
            m_events.pop_front();
            ScaleEventTaken(event);
            if (IsUserInput(event.Kind))
                m_trace.InputArrived();
            return WaitResult::Event;
        }
        if (m_connection->TakeTerminate()) {
            // As the first window's close button would: the program ends its usual way.
            if (!m_order.empty())
                Push({.Kind = EventKind::CloseRequest, .Window = m_order.front()});
            continue;
        }
        if (m_connection->TakeWake()) {
            Push({.Kind = EventKind::Wake});
            continue;
        }
        if (late)
            return WaitResult::Timeout;
        if (Clock::now() >= deadline) {
            // What has come already counts before the deadline: read it without sleeping.
            late = true;
            Dispatch(deadline);
            continue;
        }
        TimePoint wake = deadline;
        if (m_keyboard)
            wake = std::min(wake, m_keyboard->NextRepeat());
        if (m_sends)
            wake = std::min(wake, m_sends->NextGiveUp());
        Dispatch(wake);
    }
}

void WaylandPlatform::Dispatch(TimePoint deadline) {
    // Readers of what we copied take it in pieces meanwhile; the descriptors others watch
    // (WatchDescriptor) come after them.
    std::vector<pollfd> fds;
    if (m_sends)
        m_sends->AddPollFds(fds);
    const size_t clipboard = fds.size();
    fds.insert(fds.end(), m_watched.begin(), m_watched.end());
    m_connection->Dispatch(deadline, fds.empty() ? nullptr : &fds);
    TakeScale();
    for (size_t i = clipboard; i < fds.size(); ++i)
        if (fds[i].revents)
            Push({.Kind = EventKind::DescriptorReady, .X = fds[i].fd, .Y = fds[i].revents});
    if (m_sends) {
        fds.resize(clipboard);
        m_sends->Pump(fds);
    }
}

bool WaylandPlatform::WatchDescriptor(int fd, short events) {
    auto it = std::find_if(m_watched.begin(), m_watched.end(),
                           [fd](const pollfd& p) { return p.fd == fd; });
    if (it == m_watched.end())
        m_watched.push_back({fd, events, 0});
    else
        it->events = events;
    return true;
}

void WaylandPlatform::UnwatchDescriptor(int fd) {
    std::erase_if(m_watched, [fd](const pollfd& p) { return p.fd == fd; });
    std::erase_if(m_events, [fd](const PlatformEvent& e) {
        return e.Kind == EventKind::DescriptorReady && e.X == fd;
    });
}

bool WaylandPlatform::PollEvent(PlatformEvent& event) {
    // A deadline that has passed: what is there already, without sleeping.
    return WaitEvent(event, Clock::now()) == WaitResult::Event;
}

void WaylandPlatform::Wake() {
    m_connection->Wake();
}

void WaylandPlatform::Present(WindowId window, const PixelView& pixels,
                              std::span<const PlatformRect> rects) {
    Window* w = Find(window);
    if (!w)
        return;
    // The toolkit took the change of scale: this is the window at the new one.
    const bool rescaled = w->AwaitRescaled && w->ScaleEvents == 0;
    if (w->ScaleEvents == 0)
        w->AwaitRescaled = false;
    TracePhase("painted");
    const std::vector<PlatformRect> clipped = ClipRects(rects, pixels.Width, pixels.Height);
    const bool drawn =
        !clipped.empty() && w->Buffers->Draw(pixels, clipped, WholeLogical(*w, pixels.Width),
                                             WholeLogical(*w, pixels.Height));
    // A frame of ours drawn at the old scale is made again at the new one; its surfaces show
    // their change with the window's next commit.
    if (rescaled && w->Chrome) {
        ForgetFrame(*w);
        UpdateFrame(*w);
    }
    if (!drawn)
        return;
    // The program's first frame is committed before Present returns: what the toolkit puts
    // off until then (the font check, the accessibility bus) would otherwise run ahead of it
    // while the compositor's first configure waits to be read.
    if (!m_firstCommitted && !w->Configured && w->XdgSurface)
        AwaitConfigure(*w);
    // Shown on the compositor's next frame; until then presents gather in the buffer.
    if (w->Configured && !w->Frame)
        Commit(*w);
}

void WaylandPlatform::AwaitConfigure(Window& w) {
    // A compositor slower than this gets the frame at its configure, as any later window does.
    const TimePoint deadline = Clock::now() + std::chrono::milliseconds(500);
    const WindowId id = w.Id;
    while (Find(id) == &w && w.XdgSurface && !w.Configured && !m_connection->Interrupted() &&
           Clock::now() < deadline)
        Dispatch(deadline);
}

void WaylandPlatform::SetCursor(CursorShape shape) {
    if (shape == m_cursor)
        return;
    m_cursor = shape;
    // Shown at once where the pointer is over one of ours, else at its next entry.
    if (m_cursors && m_pointer && m_pointer->Window() != kNoWindow) {
        m_cursors->Show(m_pointer->Get(), m_pointer->EnterSerial(), shape);
        m_connection->Flush();
    }
}

void WaylandPlatform::StartTextInput(WindowId window) {
    if (!Find(window))
        return;
    m_textWindow = window; // also for a keyboard that comes later
    if (m_keyboard)
        m_keyboard->StartTextInput(window);
    if (m_textInput)
        m_textInput->Start(window);
}

void WaylandPlatform::StopTextInput(WindowId window) {
    if (!Find(window))
        return;
    if (m_textWindow == window)
        m_textWindow = kNoWindow;
    if (m_keyboard)
        m_keyboard->StopTextInput(window);
    if (m_textInput)
        m_textInput->Stop(window);
}

void WaylandPlatform::SetTextInputCaret(WindowId window, const PlatformRect& caret) {
    if (!m_textInput || !Find(window))
        return;
    // The surface's logical pixels: the corners apart, so that the size rounds with them.
    const int x = int(std::lround(caret.X / m_scale)), y = int(std::lround(caret.Y / m_scale));
    m_textInput->SetCaret(window, {x, y, std::max(1, Logical(caret.X + caret.W) - x),
                                   std::max(1, Logical(caret.Y + caret.H) - y)});
}

WlSends& WaylandPlatform::Sends() {
    if (!m_sends)
        m_sends = std::make_unique<WlSends>();
    return *m_sends;
}

WlClipboard& WaylandPlatform::Clipboard() {
    if (!m_clipboard) {
        m_clipboard = std::make_unique<WlClipboard>(*m_connection, m_connection->Seat(), Sends());
        // The compositor names the clipboard's offer at once.
        m_connection->Roundtrip();
    }
    return *m_clipboard;
}

std::string WaylandPlatform::ClipboardText() {
    return Clipboard().Text();
}

void WaylandPlatform::SetClipboardText(const std::string& text) {
    Clipboard().SetText(text, m_serial);
}

WlPrimarySelection& WaylandPlatform::PrimarySelection() {
    if (!m_primary) {
        m_primary =
            std::make_unique<WlPrimarySelection>(*m_connection, m_connection->Seat(), Sends());
        // As the clipboard's: the compositor names the selection at once.
        m_connection->Roundtrip();
    }
    return *m_primary;
}

std::string WaylandPlatform::PrimarySelectionText() {
    return PrimarySelection().Text();
}

void WaylandPlatform::SetPrimarySelection(const TextSource& source) {
    PrimarySelection().SetSource(source, m_serial);
}

int WaylandPlatform::PixelsPerInch() {
    if (const std::optional<int> ppi = ScaleOverride())
        return *ppi;
    return int(std::lround(kBasePixelsPerInch * m_scale));
}

int WaylandPlatform::Logical(int device) const {
    return std::max(1, int(std::lround(device / m_scale)));
}

int WaylandPlatform::Device(int logical) const {
    return int(std::lround(logical * m_scale));
}

} // namespace kt
