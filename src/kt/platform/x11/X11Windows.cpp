// The X11 platform's windows: made, shown and hidden, placed, sized and styled.
#include "kt/platform/x11/X11Platform.h"

#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbCursors.h"
#include "kt/platform/x11/XcbKeyboard.h"
#include "kt/platform/x11/XcbPresenter.h"
#include "kt/platform/x11/XcbWindowHints.h"
#include "kt/platform/xshared/XIconData.h"

#include <algorithm>
#include <utility>

namespace kt {

namespace {

constexpr uint32_t kInputMask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                XCB_EVENT_MASK_LEAVE_WINDOW;
// Structure events report the window's own moves, sizes and mapping; property events report what
// the window manager writes on it, such as its state and frame.
constexpr uint32_t kWindowMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;

} // namespace

// The window is made unmapped, and spec.State waits in Hidden until ShowWindow. The id is
// generated on the client side, so the requests below can name the window without waiting for the
// server. Nothing is flushed here: the requests go out with the next flush.
WindowId X11Platform::CreateWindow(const WindowSpec& spec) {
    XcbConnection& c = *m_connection;
    const xcb_screen_t& screen = *c.Screen();
    const bool tooltip = spec.Kind == WindowKind::Tooltip;
    // X refuses a size of zero, and its coordinates are signed 16-bit numbers: 0 becomes 1 and
    // 40000 becomes 32767.
    const int width = std::clamp(spec.ClientWidth, 1, 0x7FFF);
    const int height = std::clamp(spec.ClientHeight, 1, 0x7FFF);
    const xcb_window_t id = xcb_generate_id(c.Get());
    // In the order of their bits: no background (the toolkit paints every pixel, and a resize
    // keeps the old ones where they were), override-redirect for tooltips, the events, and the
    // shape the pointer has now.
    uint32_t mask =
        XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    std::vector<uint32_t> values = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, tooltip ? 1u : 0u,
                                    kInputMask | kWindowMask};
    if (m_cursor != CursorShape::Arrow && !tooltip) {
        // The cursor bit is higher than the four above, so its value belongs at the end of the
        // list.
        mask |= XCB_CW_CURSOR;
        values.push_back(m_cursors->Get(m_cursor));
    }
    xcb_create_window(c.Get(), XCB_COPY_FROM_PARENT, id, screen.root, int16_t(spec.Left),
                      int16_t(spec.Top), uint16_t(width), uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, mask, values.data());
    SetXcbTitle(c, id, spec.Title);
    SetXcbStyleHints(c, id, spec);
    // Window managers leave override-redirect windows alone, so a tooltip goes without these
    // hints.
    if (!tooltip) {
        SetXcbIdentity(c, id);
        SetXcbNormalHints(c, id, spec, spec.Left, spec.Top, width, height);
        SetXcbWmHints(c, id, true, false);
    }
    Window& w = m_windows[id];
    w.Style = spec;
    // The position asked for and the clamped size stand in until the server reports the real ones.
    w.Client = {spec.Left, spec.Top, width, height};
    w.Parent = screen.root;
    w.Hidden = spec.State;
    m_order.push_back(id);
    return id;
}

void X11Platform::DestroyWindow(WindowId window) {
    // Erasing the entry first makes a second call, or one with an unknown id, end here.
    if (!m_windows.erase(window))
        return;
    m_keyboard->WindowDestroyed(window);
    std::erase(m_order, window);
    m_presenter->Forget(window);
    xcb_destroy_window(m_connection->Get(), window);
    m_connection->Flush();
}

// Tooltips are mapped and unmapped directly, with no window manager involved. For other windows
// Hidden decides: showing a hidden one maps it in its stored state, showing a visible one raises
// and activates it, and hiding one that is already hidden changes nothing.
void X11Platform::ShowWindow(WindowId window, bool visible) {
    Window* w = Find(window);
    if (!w)
        return;
    XcbConnection& c = *m_connection;
    const auto raise = [&] {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c.Get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    };
    if (w->Style.Kind == WindowKind::Tooltip) {
        if (visible) {
            // The server carries out requests in order, so the tooltip is already on top when it
            // appears.
            raise();
            xcb_map_window(c.Get(), window);
        } else {
            xcb_unmap_window(c.Get(), window);
        }
        w->Hidden = visible ? std::nullopt : std::optional(WindowShowState::Normal);
    } else if (visible && w->Hidden) {
        if (*w->Hidden == WindowShowState::Minimized)
            SendPendingIcon(window, *w); // shown as its icon: no frame comes first
        MapHidden(window, *w);
    } else if (visible) {
        raise();
        SendXcbActivate(c, window);
    } else if (!w->Hidden) {
        // Kept so that the window returns as it left: one hidden while Maximized is mapped
        // maximized by MapHidden.
        w->Hidden = w->State;
        WithdrawXcbWindow(c, window);
    }
    c.Flush();
}

// The window manager reads the state to map a window in from its properties.
void X11Platform::MapHidden(WindowId id, Window& w) {
    XcbConnection& c = *m_connection;
    // Hidden must hold a state, as it is read without a test, and it must be copied before the
    // reset. Both properties are then written ahead of the map request; Maximized, for example,
    // gives false for the first and true for the second.
    const WindowShowState state = *w.Hidden;
    w.Hidden.reset();
    SetXcbWmHints(c, id, true, state == WindowShowState::Minimized);
    SetXcbMaximizedState(c, id, state == WindowShowState::Maximized);
    xcb_map_window(c.Get(), id);
}

void X11Platform::SetWindowTitle(WindowId window, const std::string& title) {
    if (Window* w = Find(window)) {
        w->Style.Title = title;
        SetXcbTitle(*m_connection, window, title);
        m_connection->Flush();
    }
}

// Client is left alone, so ClientBounds gives the old size until the server reports the new one.
void X11Platform::SetClientSize(WindowId window, int width, int height) {
    Window* w = Find(window);
    if (!w)
        return;
    width = std::clamp(width, 1, 0x7FFF);
    height = std::clamp(height, 1, 0x7FFF);
    // A window of fixed size is held there by its hints, which must move first.
    if (!w->Style.Resizable && w->Style.Kind != WindowKind::Tooltip)
        SetXcbNormalHints(*m_connection, window, w->Style, w->Client.X - w->FrameLeft,
                          w->Client.Y - w->FrameTop, width, height);
    const uint32_t size[] = {uint32_t(width), uint32_t(height)};
    xcb_configure_window(m_connection->Get(), window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    m_connection->Flush();
}

PlatformRect X11Platform::ClientBounds(WindowId window) {
    const Window* w = Find(window);
    return w ? w->Client : PlatformRect{};
}

// The position is that of the frame, not of the client: with a frame 4 pixels wide on the left,
// asking for 100 puts the client at 104. Negative values are allowed and travel as two's
// complement, so -10 is sent as 0xFFFFFFF6.
void X11Platform::SetWindowPosition(WindowId window, int left, int top) {
    if (!Find(window))
        return;
    // With north-west gravity in its hints the window manager puts the frame's corner there.
    const uint32_t place[] = {uint32_t(int32_t(left)), uint32_t(int32_t(top))};
    xcb_configure_window(m_connection->Get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         place);
    m_connection->Flush();
}

void X11Platform::SetWindowStyle(WindowId window, const WindowSpec& spec) {
    Window* w = Find(window);
    if (!w || w->Style.Kind == WindowKind::Tooltip)
        return;
    // Only these four fields are taken over. Kind was settled when the window was made, and title,
    // size and state have calls of their own.
    w->Style.Resizable = spec.Resizable;
    w->Style.Decorated = spec.Decorated;
    w->Style.Role = spec.Role;
    w->Style.TitleButtons = spec.TitleButtons;
    SetXcbStyleHints(*m_connection, window, w->Style);
    // The current size goes along, so a window that stops being resizable is held at the size it
    // has now. The position is the frame's corner: a client at 104, 130 in a frame of 4 and 30
    // gives 100, 100.
    SetXcbNormalHints(*m_connection, window, w->Style, w->Client.X - w->FrameLeft,
                      w->Client.Y - w->FrameTop, w->Client.W, w->Client.H);
    m_connection->Flush();
}

void X11Platform::SetWindowState(WindowId window, WindowShowState state) {
    Window* w = Find(window);
    if (!w || w->Style.Kind == WindowKind::Tooltip)
        return;
    if (w->Hidden) {
        // Nothing is sent for a hidden window; MapHidden applies the last state stored here.
        w->Hidden = state;
        return;
    }
    XcbConnection& c = *m_connection;
    switch (state) {
    case WindowShowState::Minimized:
        // An iconified window may not present a frame for a long time, so its icon cannot wait for
        // one.
        SendPendingIcon(window, *w);
        SendXcbIconify(c, window);
        break;
    case WindowShowState::Maximized:
    case WindowShowState::Normal:
        // State is what the server last reported and is not changed here. Going from Minimized to
        // Maximized takes both steps, the map and then the maximize request.
        if (w->State == WindowShowState::Minimized)
            xcb_map_window(c.Get(), window); // an icon is restored by mapping it
        SendXcbMaximize(c, window, state == WindowShowState::Maximized);
        break;
    }
    c.Flush();
}

void X11Platform::SetWindowIcon(WindowId window, std::span<const IconImageView> images) {
    Window* w = Find(window);
    if (!w)
        return;
    std::vector<uint32_t> data = NetWmIconData(images);
    // Some 30 kB of pixels the window manager has no use for before the window shows.
    if (!w->Presented) {
        // A second icon set before the first frame replaces the one waiting, so only the last is
        // sent.
        w->PendingIcon = std::move(data);
        return;
    }
    SendIcon(window, data);
}

void X11Platform::SendPendingIcon(xcb_window_t window, Window& w) {
    // Set even when no icon waits, so that a later SetWindowIcon sends its data at once.
    w.Presented = true;
    // The exchange empties PendingIcon, and the vector it returns lives until the end of the
    // statement, long enough for SendIcon to read it by reference.
    if (w.PendingIcon)
        SendIcon(window, *std::exchange(w.PendingIcon, std::nullopt));
}

void X11Platform::SendIcon(xcb_window_t window, const std::vector<uint32_t>& data) {
    SetXcbIcon(*m_connection, window, data);
    m_connection->Flush();
}

} // namespace kt
