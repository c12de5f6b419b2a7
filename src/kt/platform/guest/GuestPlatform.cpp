/*
 * Keeps each window as a pixel buffer in memory and lets a host toolkit's loop drive the program.
 * Host input enters through Deliver or Resize, which queue an event and run the pump; the pump
 * returns the next timer deadline, which is passed on to the host. Drawing goes the other way:
 * Present copies into the window's buffer and tells the window's client what to repaint. A run
 * asked for while the pump is working does not nest but makes the running loop go round again.
 */
#include "kt/platform/guest/GuestPlatform.h"

#include "kt/platform/ClipRects.h"

#include <cstdio>
#include <cstring>

namespace kt {

namespace {

// As large as a back buffer may be: anything more is a fault, not a window.
constexpr int kLargest = 16384;

// Rows are packed without padding, so a new width moves the rows and the overlap is copied one row
// at a time. From 4 x 2 to 6 x 3, two rows of 12 bytes land at offsets 0 and 18, and the rest is
// black. The old size in Spec is needed until the copy is done.
void ResizePixels(GuestPlatform::Window& w, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3, 0);
    const int keepW = std::min(width, w.Spec.ClientWidth);
    const int keepH = std::min(height, w.Spec.ClientHeight);
    for (int y = 0; y < keepH; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(width) * 3],
                    &w.Pixels[size_t(y) * size_t(w.Spec.ClientWidth) * 3], size_t(keepW) * 3);
    w.Pixels = std::move(pixels);
    w.Spec.ClientWidth = width;
    w.Spec.ClientHeight = height;
}

} // namespace

void GuestHost::ShowMessage(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

GuestPlatform::GuestPlatform(GuestHost& host, Pump pump, int pixelsPerInch)
    : m_host(host), m_pump(std::move(pump)), m_pixelsPerInch(pixelsPerInch) {
    if (pixelsPerInch < 1)
        throw Exception("A guest platform needs at least 1 pixel per inch, not " +
                        IntToStr(pixelsPerInch));
}

// Zero passes, so CreateWindow may make an empty buffer; Resize and SetClientSize raise their
// sizes to 1 first.
void GuestPlatform::CheckSize(int width, int height) {
    if (width < 0 || height < 0 || width > kLargest || height > kLargest)
        throw EOutOfResources("Cannot make a window of " + IntToStr(width) + " x " +
                              IntToStr(height) + " pixels");
}

GuestPlatform::Window& GuestPlatform::Get(WindowId window) {
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        throw Exception("Invalid window handle " + IntToStr(window));
    return it->second;
}

const GuestPlatform::Window* GuestPlatform::Find(WindowId window) const {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

// The view points into the window's own buffer: it is valid only until the window is resized or
// destroyed.
PixelView GuestPlatform::Pixels(WindowId window) const {
    const Window* w = Find(window);
    if (!w)
        return {};
    return {w->Pixels.data(), w->Spec.ClientWidth * 3, w->Spec.ClientWidth, w->Spec.ClientHeight};
}

void GuestPlatform::RunPending() {
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    TimePoint due = kNoDeadline;
    try {
        do {
            // Cleared before the pump runs, so that a request made during the pass is still seen
            // by the loop condition. Only the last pass's deadline counts.
            m_again = false;
            due = m_pump ? m_pump() : kNoDeadline;
        } while (m_again);
    } catch (...) {
        // Without this reset, later calls would take the failed run for one still in progress and
        // never pump again.
        m_running = false;
        throw;
    }
    m_running = false;
    if (due != m_scheduled) {
        m_scheduled = due;
        m_host.ScheduleTimer(due);
    }
}

// Outside a run the event just waits for the next RunPending. Inside one, another pass is
// requested, as the current pass may already have finished with the queue.
void GuestPlatform::Queue(PlatformEvent event) {
    m_queue.push_back(std::move(event));
    if (m_running)
        m_again = true;
}

void GuestPlatform::TimerStarted(TimePoint due) {
    // Inside a run the deadline goes to the host when the run ends.
    if (m_running || due == m_scheduled)
        return;
    m_scheduled = due;
    m_host.ScheduleTimer(due);
}

void GuestPlatform::Deliver(PlatformEvent event) {
    if (!m_windows.contains(event.Window))
        return; // a host surface that outlived our window
    m_queue.push_back(std::move(event));
    RunPending();
}

// The size comes from the host, so the client is not told of it, unlike in SetClientSize.
void GuestPlatform::Resize(WindowId window, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    CheckSize(width, height);
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    Window& w = it->second;
    if (w.Spec.ClientWidth != width || w.Spec.ClientHeight != height)
        ResizePixels(w, width, height);
    // Our side trusts the event, not the request: it comes even when nothing changed.
    m_queue.push_back({.Kind = EventKind::Resized, .Window = window, .X = width, .Y = height});
    // The pump may destroy this window, so w must not be used after this call.
    RunPending();
}

// The client may be null: Present and SetClientSize then update the window and notify nobody.
void GuestPlatform::SetClient(WindowId window, GuestWindowClient* client) {
    Get(window).Client = client;
}

WindowId GuestPlatform::CreateWindow(const WindowSpec& spec) {
    CheckSize(spec.ClientWidth, spec.ClientHeight);
    // Ids count up instead of reusing freed ones, so a late host event for a destroyed window does
    // not reach a newer one.
    const WindowId id = m_nextId++;
    Window& w = m_windows[id];
    w.Spec = spec;
    w.Pixels.assign(size_t(spec.ClientWidth) * size_t(spec.ClientHeight) * 3, 0);
    return id;
}

void GuestPlatform::DestroyWindow(WindowId window) {
    m_windows.erase(window);
    // Events still queued for the window go with it, so PollEvent does not hand out one for a
    // window that is gone.
    std::erase_if(m_queue, [window](const PlatformEvent& e) { return e.Window == window; });
}

void GuestPlatform::ShowWindow(WindowId window, bool visible) {
    Get(window).Visible = visible;
}

void GuestPlatform::SetWindowTitle(WindowId window, const std::string& title) {
    Get(window).Spec.Title = title;
}

void GuestPlatform::SetClientSize(WindowId window, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    CheckSize(width, height);
    Window& w = Get(window);
    if (w.Spec.ClientWidth != width || w.Spec.ClientHeight != height)
        ResizePixels(w, width, height);
    Queue({.Kind = EventKind::Resized, .Window = window, .X = width, .Y = height});
    if (w.Client)
        w.Client->Resized(window, width, height);
}

PlatformRect GuestPlatform::ClientBounds(WindowId window) {
    const Window& w = Get(window);
    return {w.Spec.Left, w.Spec.Top, w.Spec.ClientWidth, w.Spec.ClientHeight};
}

void GuestPlatform::SetWindowPosition(WindowId window, int left, int top) {
    Window& w = Get(window);
    w.Spec.Left = left;
    w.Spec.Top = top;
}

void GuestPlatform::SetWindowStyle(WindowId window, const WindowSpec& spec) {
    Window& w = Get(window);
    w.Spec.Resizable = spec.Resizable;
    w.Spec.Decorated = spec.Decorated;
    w.Spec.Role = spec.Role;
    w.Spec.TitleButtons = spec.TitleButtons;
}

void GuestPlatform::Present(WindowId window, const PixelView& pixels,
                            std::span<const PlatformRect> rects) {
    Window& w = Get(window);
    // The copy below checks no bounds itself, so the rectangles are clipped to the smaller of the
    // source and the window, which may differ in size.
    const int width = std::min(pixels.Width, w.Spec.ClientWidth);
    const int height = std::min(pixels.Height, w.Spec.ClientHeight);
    const std::vector<PlatformRect> clipped = ClipRects(rects, width, height);
    for (const PlatformRect& r : clipped)
        for (int y = r.Y; y < r.Y + r.H; ++y)
            std::memcpy(&w.Pixels[(size_t(y) * size_t(w.Spec.ClientWidth) + size_t(r.X)) * 3],
                        pixels.Data + size_t(y) * size_t(pixels.Stride) + size_t(r.X) * 3,
                        size_t(r.W) * 3);
    if (w.Client && !clipped.empty())
        w.Client->Repaint(window, clipped);
}

bool GuestPlatform::PollEvent(PlatformEvent& event) {
    // A wake goes ahead of queued events, and several wakes before one poll give a single Wake
    // event.
    if (m_wake) {
        m_wake = 0;
        event = {.Kind = EventKind::Wake};
        return true;
    }
    if (m_queue.empty())
        return false;
    event = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

// A queued event wins even when the deadline has already passed.
Platform::WaitResult GuestPlatform::WaitEvent(PlatformEvent& event, TimePoint deadline) {
    if (PollEvent(event))
        return WaitResult::Event;
    // Waiting is the host's business: its loop runs once we return.
    return Now() >= deadline ? WaitResult::Timeout : WaitResult::Dry;
}

void GuestPlatform::ShowMessage(WindowId, const std::string& title, const std::string& text) {
    m_host.ShowMessage(title, text);
}

} // namespace kt
