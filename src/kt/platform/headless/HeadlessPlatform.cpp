/*
 * Keeps each window as a map entry with its own BGR pixel buffer, and feeds synthetic input
 * through one queue, m_queue. Input helpers and window calls append events there; PollEvent and
 * WaitEvent take them from the front, looking at watched descriptors only once the queue is empty.
 * Geometry changes go through PlaceNew, Settle and Reshape, which update the same windows and
 * append to the same queue, so the order of calls is the order in which events arrive. Time is
 * m_now, which waiting does not move.
 */
#include "kt/platform/headless/HeadlessPlatform.h"

#include "kt/platform/ClipRects.h"
#include "kt/platform/ScreenScale.h"
#include <poll.h>

#include <algorithm>
#include <cstring>

namespace kt {

HeadlessPlatform::HeadlessPlatform()
    : m_pixelsPerInch(ScaleOverride().value_or(kBasePixelsPerInch)) {}

void HeadlessPlatform::SetPixelsPerInch(int value) {
    if (value < 1)
        throw Exception("Pixels per inch must be at least 1, not " + IntToStr(value));
    m_pixelsPerInch = value;
}

// A value below 1 raises in SetPixelsPerInch, before anything is queued. Hidden windows get the
// event too, with the new resolution in X.
void HeadlessPlatform::ChangeScreenScale(int pixelsPerInch) {
    SetPixelsPerInch(pixelsPerInch);
    for (const auto& [id, w] : m_windows)
        Post({.Kind = EventKind::ScaleChanged, .Window = id, .X = pixelsPerInch});
}

WindowId HeadlessPlatform::CreateWindow(const WindowSpec& spec) {
    CheckSize(spec.ClientWidth, spec.ClientHeight);
    // Ids count up and are not reused, so the id of a destroyed window stays invalid.
    WindowId id = m_nextId++;
    Window& w = m_windows[id];
    w.Spec = spec;
    w.State = spec.State;
    // Present, Pixels and ResizePixels index this buffer through Spec, so its length must stay
    // ClientWidth * ClientHeight * 3. A 100 x 50 window starts with 15000 zero bytes, which is
    // black.
    w.Pixels.assign(size_t(spec.ClientWidth) * spec.ClientHeight * 3, 0);
    // Comes last because Reshape compares the new bounds with w.Spec; a Moved event is queued only
    // if the chosen place differs from the one in the spec.
    if (spec.PlacedByPlatform)
        PlaceNew(id, w);
    return id;
}

void HeadlessPlatform::DestroyWindow(WindowId window) {
    m_windows.erase(window);
    // Without this, PollEvent would still hand out events for a window that is gone. Events of
    // other windows keep their order.
    std::erase_if(m_queue, [window](const PlatformEvent& e) { return e.Window == window; });
}

// For calls that need a live window: an unknown id raises here, while Find answers null. The
// reference holds until DestroyWindow, since map entries do not move.
HeadlessPlatform::Window& HeadlessPlatform::Get(WindowId window) {
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        throw Exception("Invalid window handle " + IntToStr(window));
    return it->second;
}

const HeadlessPlatform::Window* HeadlessPlatform::Find(WindowId window) const {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

// Showing a window twice queues nothing, and neither does hiding it. A hidden 400 x 300 resizable
// window at (24, 24) with State Maximized, shown on a 1024 x 768 screen, queues Resized, Moved,
// Maximized, Exposed, FocusGained, in that order.
void HeadlessPlatform::ShowWindow(WindowId window, bool visible) {
    Window& w = Get(window);
    if (w.Visible == visible)
        return;
    w.Visible = visible;
    if (!visible)
        return;
    // As a window manager maps a window: in the state it asks for.
    Settle(window, w);
    // Nothing is on screen yet, so there is no paint or focus event; SetWindowState queues Exposed
    // when the window leaves this state.
    if (w.State == WindowShowState::Minimized) {
        Post({.Kind = EventKind::Minimized, .Window = window});
        return;
    }
    if (w.State == WindowShowState::Maximized)
        Post({.Kind = EventKind::Maximized, .Window = window});
    Post({.Kind = EventKind::Exposed, .Window = window});
    Post({.Kind = EventKind::FocusGained, .Window = window});
}

void HeadlessPlatform::SetWindowTitle(WindowId window, const std::string& title) {
    Get(window).Spec.Title = title;
}

void HeadlessPlatform::SetWindowIcon(WindowId window, std::span<const IconImageView> images) {
    Window& w = Get(window);
    w.Icon.clear();
    // The pixels are copied, so the caller's buffers need not outlive the call.
    for (const IconImageView& image : images)
        w.Icon.push_back(
            {image.Width, image.Height,
             std::vector<uint32_t>(image.Pixels,
                                   image.Pixels + size_t(image.Width) * size_t(image.Height))});
    ++w.IconSetCount;
}

void HeadlessPlatform::Present(WindowId window, const PixelView& pixels,
                               std::span<const PlatformRect> rects) {
    Window& w = Get(window);
    // The view and the window may differ in size, so only their common part is copied. The two
    // sides have separate strides: in a window 10 pixels wide, pixel (2, 1) lands at byte (1 * 10
    // + 2) * 3 = 36, but is read from Stride + 6.
    const int width = std::min(pixels.Width, w.Spec.ClientWidth);
    const int height = std::min(pixels.Height, w.Spec.ClientHeight);
    for (const PlatformRect& r : ClipRects(rects, width, height))
        for (int y = r.Y; y < r.Y + r.H; ++y)
            std::memcpy(&w.Pixels[(size_t(y) * w.Spec.ClientWidth + r.X) * 3],
                        pixels.Data + size_t(y) * pixels.Stride + size_t(r.X) * 3, size_t(r.W) * 3);
    ++w.PresentCount;
    // Kept as the caller gave them, before clipping.
    w.LastPresented.assign(rects.begin(), rects.end());
}

// Watching a descriptor again replaces its event mask, so there is at most one entry per
// descriptor.
bool HeadlessPlatform::WatchDescriptor(int fd, short events) {
    for (auto& [watched, e] : m_watched)
        if (watched == fd) {
            e = events;
            return true;
        }
    m_watched.emplace_back(fd, events);
    return true;
}

void HeadlessPlatform::UnwatchDescriptor(int fd) {
    std::erase_if(m_watched, [fd](const auto& w) { return w.first == fd; });
}

bool HeadlessPlatform::PollDescriptors(PlatformEvent& event) {
    if (m_watched.empty())
        return false;
    std::vector<pollfd> fds;
    for (const auto& [fd, events] : m_watched)
        fds.push_back({fd, events, 0});
    // The zero timeout makes poll return at once. Nothing ready (0) and failure (-1) both count as
    // no event.
    if (poll(fds.data(), nfds_t(fds.size()), 0) <= 0)
        return false;
    // One call reports one descriptor, the first ready one in watch order. As poll reports state
    // rather than changes, a descriptor that stays ready is found again by a later call. Y may
    // also hold POLLERR or POLLHUP, which poll sets unasked.
    for (const pollfd& p : fds)
        if (p.revents) {
            event = {.Kind = EventKind::DescriptorReady, .X = p.fd, .Y = p.revents};
            return true;
        }
    return false;
}

bool HeadlessPlatform::PollEvent(PlatformEvent& event) {
    if (m_queue.empty())
        return PollDescriptors(event);
    event = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

PlatformRect HeadlessPlatform::ClientBounds(WindowId window) {
    const Window& w = Get(window);
    return {w.Spec.Left, w.Spec.Top, w.Spec.ClientWidth, w.Spec.ClientHeight};
}

// A queued event wins over a deadline that has passed. With neither, sleeping would be pointless
// as the clock stands still, so WhenDry gets one chance to queue something; if it doesn't, the
// answer is Dry.
Platform::WaitResult HeadlessPlatform::WaitEvent(PlatformEvent& event, TimePoint deadline) {
    if (PollEvent(event))
        return WaitResult::Event;
    if (m_now >= deadline)
        return WaitResult::Timeout;
    if (WhenDry) {
        const std::function<void()> hook = WhenDry; // it may replace itself
        hook();
        if (PollEvent(event))
            return WaitResult::Event;
    }
    return WaitResult::Dry;
}

void HeadlessPlatform::Wake() {
    Post({.Kind = EventKind::Wake});
}

// An unknown window is ignored here, where Get would raise; StopTextInput and SetTextInputCaret do
// the same.
void HeadlessPlatform::StartTextInput(WindowId window) {
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.TextInput = true;
}

void HeadlessPlatform::StopTextInput(WindowId window) {
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.TextInput = false;
}

void HeadlessPlatform::SetTextInputCaret(WindowId window, const PlatformRect& caret) {
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.TextCaret = caret;
}

// Recorded for Messages() and returns at once, with no answer to wait for.
void HeadlessPlatform::ShowMessage(WindowId, const std::string& title, const std::string& text) {
    m_messages.push_back({title, text});
}

void HeadlessPlatform::MouseMove(WindowId window, int x, int y, uint16_t modifiers) {
    Post({.Kind = EventKind::MouseMove, .Window = window, .X = x, .Y = y, .Modifiers = modifiers});
}

// The pressed button is added to the modifiers by itself. MouseUp adds nothing, so a test that
// holds another button must pass it there.
void HeadlessPlatform::MouseDown(WindowId window, MouseButtonId button, int x, int y,
                                 uint16_t modifiers) {
    Post({.Kind = EventKind::MouseDown,
          .Window = window,
          .X = x,
          .Y = y,
          .Button = button,
          .Modifiers = uint16_t(modifiers | ButtonModifier(button))});
}

void HeadlessPlatform::MouseUp(WindowId window, MouseButtonId button, int x, int y,
                               uint16_t modifiers) {
    Post({.Kind = EventKind::MouseUp,
          .Window = window,
          .X = x,
          .Y = y,
          .Button = button,
          .Modifiers = modifiers});
}

void HeadlessPlatform::Click(WindowId window, MouseButtonId button, int x, int y,
                             uint16_t modifiers) {
    MouseMove(window, x, y, modifiers);
    MouseDown(window, button, x, y, modifiers);
    MouseUp(window, button, x, y, modifiers);
}

void HeadlessPlatform::Wheel(WindowId window, int x, int y, int delta, bool horizontal,
                             uint16_t modifiers) {
    Post({.Kind = horizontal ? EventKind::MouseHWheel : EventKind::MouseWheel,
          .Window = window,
          .X = x,
          .Y = y,
          .Modifiers = modifiers,
          .WheelDelta = delta});
}

// Queues the key alone; text that the key would produce has to be sent with Type, which puts the
// whole string into one event.
void HeadlessPlatform::KeyDown(WindowId window, uint16_t key, uint16_t modifiers) {
    Post({.Kind = EventKind::KeyDown, .Window = window, .Key = key, .Modifiers = modifiers});
}

void HeadlessPlatform::KeyUp(WindowId window, uint16_t key, uint16_t modifiers) {
    Post({.Kind = EventKind::KeyUp, .Window = window, .Key = key, .Modifiers = modifiers});
}

void HeadlessPlatform::Key(WindowId window, uint16_t key, uint16_t modifiers) {
    KeyDown(window, key, modifiers);
    KeyUp(window, key, modifiers);
}

void HeadlessPlatform::Type(WindowId window, const std::string& text) {
    Post({.Kind = EventKind::TextInput, .Window = window, .Text = text});
}

// Only asks: the window stays until DestroyWindow is called.
void HeadlessPlatform::RequestClose(WindowId window) {
    Post({.Kind = EventKind::CloseRequest, .Window = window});
}

// A view into the window's own buffer, not a copy: resizing or destroying the window leaves it
// dangling.
PixelView HeadlessPlatform::Pixels(WindowId window) const {
    const Window* w = Find(window);
    if (!w)
        return {};
    return {w->Pixels.data(), w->Spec.ClientWidth * 3, w->Spec.ClientWidth, w->Spec.ClientHeight};
}

// An unknown window has an empty view, so any point in it raises as outside. Bytes are stored blue
// first: 0x10, 0x20, 0x30 gives 0x302010.
uint32_t HeadlessPlatform::PixelAt(WindowId window, int x, int y) const {
    PixelView v = Pixels(window);
    if (x < 0 || y < 0 || x >= v.Width || y >= v.Height)
        throw Exception("Pixel (" + IntToStr(x) + ", " + IntToStr(y) + ") is outside the window");
    const uint8_t* p = v.Data + size_t(y) * v.Stride + size_t(x) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// In ascending id order, which is the order of creation.
std::vector<WindowId> HeadlessPlatform::Windows() const {
    std::vector<WindowId> ids;
    for (const auto& [id, w] : m_windows)
        ids.push_back(id);
    return ids;
}

} // namespace kt
