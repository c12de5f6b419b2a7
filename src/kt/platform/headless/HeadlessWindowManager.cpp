// The headless platform's window manager: where windows go, how big they get, and what they
// are told about it, as a window manager that honours the size hints would do it.
#include "kt/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstring>

namespace kt {

namespace {

constexpr int kLargest = HeadlessPlatform::kLargestWindow;
// Windows that the window manager places go down a diagonal, 8 places long.
constexpr int kCascadeStep = 24;
constexpr int kCascadeLength = 8;

// The pixels where the old and the new size overlap stay; new ones are black.
void ResizePixels(HeadlessPlatform::Window& w, int width, int height) {
    // A changed width moves the start of each row, so rows are copied one by one into a new
    // buffer: going from 10 to 12 pixels wide, row 1 moves from byte 30 to byte 36.
    std::vector<uint8_t> pixels(size_t(width) * height * 3, 0);
    const int rows = std::min(height, w.Spec.ClientHeight);
    const size_t bytes = size_t(std::min(width, w.Spec.ClientWidth)) * 3;
    for (int y = 0; y < rows; ++y)
        std::memcpy(&pixels[size_t(y) * width * 3], &w.Pixels[size_t(y) * w.Spec.ClientWidth * 3],
                    bytes);
    w.Pixels.swap(pixels);
    // Set only after the copy, which still needs the old width and height to read the old rows.
    w.Spec.ClientWidth = width;
    w.Spec.ClientHeight = height;
}

EventKind StateEvent(WindowShowState state) {
    switch (state) {
    case WindowShowState::Minimized:
        return EventKind::Minimized;
    case WindowShowState::Maximized:
        return EventKind::Maximized;
    case WindowShowState::Normal:
        break;
    }
    return EventKind::Restored;
}

} // namespace

// Zero and kLargestWindow itself are allowed; 16385 raises. Callers check before they change
// anything, so a refused size leaves the window as it was.
void HeadlessPlatform::CheckSize(int clientWidth, int clientHeight) {
    if (clientWidth < 0 || clientHeight < 0 || clientWidth > kLargest || clientHeight > kLargest)
        throw EOutOfResources("Cannot make a window of " + IntToStr(clientWidth) + " x " +
                              IntToStr(clientHeight) + " pixels");
}

// A resizable window may shrink to 1 x 1 and has no maximum. Otherwise minimum and maximum are
// both the current size, which pins it for UserResize.
HeadlessPlatform::SizeHints HeadlessPlatform::Hints(WindowId window) const {
    const Window* w = Find(window);
    if (!w)
        return {};
    if (w->Spec.Resizable)
        return {1, 1, 0, 0};
    return {w->Spec.ClientWidth, w->Spec.ClientHeight, w->Spec.ClientWidth, w->Spec.ClientHeight};
}

// Windows already open keep their bounds; the new size counts for those placed or maximised
// afterwards.
void HeadlessPlatform::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest)
        throw Exception("Invalid screen size " + IntToStr(width) + " x " + IntToStr(height));
    m_screen = {0, 0, width, height};
}

void HeadlessPlatform::PlaceNew(WindowId id, Window& w) {
    // Offsets run 0, 24, 48 up to 168, and the ninth window starts again at 0.
    const int step = kCascadeStep * (m_placed++ % kCascadeLength);
    Reshape(id, w, {m_screen.X + step, m_screen.Y + step, w.Spec.ClientWidth, w.Spec.ClientHeight});
}

void HeadlessPlatform::Reshape(WindowId id, Window& w, const PlatformRect& r) {
    // Both comparisons must come before the writes below, which overwrite the old bounds.
    // Unchanged bounds queue nothing, and Resized precedes Moved when both apply.
    const bool moved = r.X != w.Spec.Left || r.Y != w.Spec.Top;
    const bool resized = r.W != w.Spec.ClientWidth || r.H != w.Spec.ClientHeight;
    if (resized)
        ResizePixels(w, r.W, r.H);
    w.Spec.Left = r.X;
    w.Spec.Top = r.Y;
    if (resized)
        Post({.Kind = EventKind::Resized, .Window = id, .X = r.W, .Y = r.H});
    if (moved)
        Post({.Kind = EventKind::Moved, .Window = id, .X = r.X, .Y = r.Y});
}

// Gives the window the bounds of its state: a maximised one fills the screen (unless its size
// is pinned), a restored one gets back what it had.
void HeadlessPlatform::Settle(WindowId id, Window& w) {
    // Zoomed keeps Restore from being overwritten with the screen's bounds, as when a maximised
    // window is minimised and then maximised again. A window at (24, 24) of 400 x 300 saves that,
    // fills 1024 x 768, and gets it back on Normal. Minimized matches neither branch, so bounds
    // and Zoomed stay.
    if (w.State == WindowShowState::Maximized && !w.Zoomed && w.Spec.Resizable) {
        w.Restore = {w.Spec.Left, w.Spec.Top, w.Spec.ClientWidth, w.Spec.ClientHeight};
        w.Zoomed = true;
        Reshape(id, w, m_screen);
    } else if (w.State == WindowShowState::Normal && w.Zoomed) {
        w.Zoomed = false;
        Reshape(id, w, w.Restore);
    }
}

void HeadlessPlatform::SetClientSize(WindowId window, int width, int height) {
    // Checked before the window is looked up, so a bad size raises EOutOfResources even for an
    // unknown id.
    CheckSize(width, height);
    Window& w = Get(window);
    Reshape(window, w, {w.Spec.Left, w.Spec.Top, width, height});
}

// Writes the position directly and queues no Moved event, unlike UserMove.
void HeadlessPlatform::SetWindowPosition(WindowId window, int left, int top) {
    Window& w = Get(window);
    w.Spec.Left = left;
    w.Spec.Top = top;
}

// Takes over only these four fields; title, size and position in the given spec are ignored.
void HeadlessPlatform::SetWindowStyle(WindowId window, const WindowSpec& spec) {
    Window& w = Get(window);
    w.Spec.Resizable = spec.Resizable;
    w.Spec.Decorated = spec.Decorated;
    w.Spec.Role = spec.Role;
    w.Spec.TitleButtons = spec.TitleButtons;
}

void HeadlessPlatform::SetWindowState(WindowId window, WindowShowState state) {
    Window& w = Get(window);
    if (state == w.State)
        return;
    const WindowShowState old = w.State;
    w.State = state;
    if (!w.Visible)
        return; // ShowWindow shows it so
    // Settling first puts Resized and Moved ahead of the state event, the same order as in
    // ShowWindow.
    Settle(window, w);
    Post({.Kind = StateEvent(state), .Window = window});
    // A minimised window had nothing on screen, so it needs painting whether it comes back normal
    // or maximised.
    if (old == WindowShowState::Minimized)
        Post({.Kind = EventKind::Exposed, .Window = window});
}

// The request is clamped, not refused: for a resizable window 0 x 20000 becomes 1 x 16384. A fixed
// 300 x 200 window stays as it is and no event is queued.
void HeadlessPlatform::UserResize(WindowId window, int clientWidth, int clientHeight) {
    Window& w = Get(window);
    const SizeHints hints = Hints(window);
    int width = std::clamp(clientWidth, hints.MinWidth, hints.MaxWidth ? hints.MaxWidth : kLargest);
    int height =
        std::clamp(clientHeight, hints.MinHeight, hints.MaxHeight ? hints.MaxHeight : kLargest);
    Reshape(window, w, {w.Spec.Left, w.Spec.Top, width, height});
}

// Passing the current size on means that at most a Moved event results, and none if the place is
// the same.
void HeadlessPlatform::UserMove(WindowId window, int left, int top) {
    Window& w = Get(window);
    Reshape(window, w, {left, top, w.Spec.ClientWidth, w.Spec.ClientHeight});
}

} // namespace kt
