// The X11 platform's events: what the server says, as the toolkit's PlatformEvents.
#include "kt/platform/x11/X11Platform.h"

#include "kt/platform/x11/XcbClipboard.h"
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbKeyboard.h"
#include "kt/platform/x11/XcbPresenter.h"
#include "kt/platform/x11/XcbWindowHints.h"

#include <cstdlib>

namespace kt {

namespace {

// As SDL tells a double click: the same button again within 500 ms and 32 pixels.
constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 32;
// ICCCM's WM_STATE value of an icon.
constexpr uint32_t kIconicState = 3;

bool ButtonId(uint8_t detail, MouseButtonId& id) {
    switch (detail) {
    case 1:
        id = MouseButtonId::Left;
        return true;
    case 2:
        id = MouseButtonId::Middle;
        return true;
    case 3:
        id = MouseButtonId::Right;
        return true;
    default: // extra buttons: nothing the toolkit takes (the wheel is HandleButton's)
        return false;
    }
}

uint16_t ButtonModifiers(uint16_t state) {
    uint16_t bits = 0;
    if (state & XCB_BUTTON_MASK_1)
        bits |= kModLeft;
    if (state & XCB_BUTTON_MASK_2)
        bits |= kModMiddle;
    if (state & XCB_BUTTON_MASK_3)
        bits |= kModRight;
    return bits;
}

uint16_t ButtonMask(MouseButtonId id) {
    switch (id) {
    case MouseButtonId::Left:
        return XCB_BUTTON_MASK_1;
    case MouseButtonId::Middle:
        return XCB_BUTTON_MASK_2;
    case MouseButtonId::Right:
        return XCB_BUTTON_MASK_3;
    }
    return 0;
}

// Focus that moves with the pointer (no window manager) or inside the window is not the
// desktop's keyboard coming or going; grabs only borrow it.
bool RealFocusChange(const xcb_focus_in_event_t& e) {
    return e.mode != XCB_NOTIFY_MODE_GRAB && e.mode != XCB_NOTIFY_MODE_UNGRAB &&
           e.detail != XCB_NOTIFY_DETAIL_INFERIOR && e.detail != XCB_NOTIFY_DETAIL_POINTER;
}

template <typename T> const T& As(const xcb_generic_event_t& e) {
    return reinterpret_cast<const T&>(e);
}

} // namespace

// The outer corner: the client area's less the frame's left and top.
void X11Platform::PushMoved(WindowId id, const Window& w) {
    Push({.Kind = EventKind::Moved,
          .Window = id,
          .X = w.Client.X - w.FrameLeft,
          .Y = w.Client.Y - w.FrameTop});
}

// A move, or where the pointer came in.
void X11Platform::PushMove(xcb_window_t window, int x, int y, uint16_t state) {
    Push({.Kind = EventKind::MouseMove,
          .Window = window,
          .X = x,
          .Y = y,
          .Modifiers = uint16_t(m_keyboard->Modifiers(state) | ButtonModifiers(state))});
}

void X11Platform::Handle(const xcb_generic_event_t& e) {
    if (m_keyboard->Filter(e) || m_presenter->HandleEvent(e) ||
        (m_clipboard && m_clipboard->HandleEvent(e)))
        return;
    const uint8_t type = XcbConnection::EventType(e);
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto& k = As<xcb_key_press_event_t>(e);
        if (Find(k.event))
            m_keyboard->Key(k, type == XCB_KEY_PRESS, k.event);
        return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        HandleButton(As<xcb_button_press_event_t>(e), type == XCB_BUTTON_PRESS);
        return;
    case XCB_MOTION_NOTIFY: {
        const auto& m = As<xcb_motion_notify_event_t>(e);
        if (Find(m.event))
            PushMove(m.event, m.event_x, m.event_y, m.state);
        return;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        const auto& m = As<xcb_enter_notify_event_t>(e);
        if (!Find(m.event) || m.mode != XCB_NOTIFY_MODE_NORMAL ||
            m.detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return;
        if (type == XCB_LEAVE_NOTIFY)
            Push({.Kind = EventKind::MouseLeave, .Window = m.event});
        else // where the pointer came in, as a move
            PushMove(m.event, m.event_x, m.event_y, m.state);
        return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto& f = As<xcb_focus_in_event_t>(e);
        if (!Find(f.event) || !RealFocusChange(f))
            return;
        m_keyboard->FocusChanged(f.event, type == XCB_FOCUS_IN);
        Push({.Kind = type == XCB_FOCUS_IN ? EventKind::FocusGained : EventKind::FocusLost,
              .Window = f.event});
        return;
    }
    case XCB_EXPOSE: {
        const auto& x = As<xcb_expose_event_t>(e);
        // The last of a series; the toolkit presents the whole window again, unless a present
        // of all of it reached the server after the damage (as at a window's first map).
        const Window* w = x.count == 0 ? Find(x.window) : nullptr;
        if (w && !(w->PaintedFrom && int32_t(e.full_sequence - w->PaintedFrom) < 0))
            Push({.Kind = EventKind::Exposed, .Window = x.window});
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& n = As<xcb_configure_notify_event_t>(e);
        if (Window* w = n.event == n.window ? Find(n.window) : nullptr)
            HandleConfigure(*w, n);
        return;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto& r = As<xcb_reparent_notify_event_t>(e);
        if (Window* w = Find(r.window))
            w->Parent = r.parent;
        return;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& m = As<xcb_client_message_event_t>(e);
        if (Window* w = Find(m.window))
            HandleClientMessage(*w, m);
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& p = As<xcb_property_notify_event_t>(e);
        if (Window* w = Find(p.window))
            HandleProperty(p.window, *w, p);
        return;
    }
    default:
        return; // errors of requests whose answer nobody waits for, and what we do not use
    }
}

void X11Platform::HandleButton(const xcb_button_press_event_t& e, bool press) {
    PlatformEvent out;
    if (!Find(e.event))
        return;
    if (e.detail >= 4 && e.detail <= 7) {
        // The core protocol's wheel: a press per notch (4 up, 5 down, 6 left, 7 right) and a
        // release that means nothing.
        if (!press)
            return;
        out.Kind = e.detail <= 5 ? EventKind::MouseWheel : EventKind::MouseHWheel;
        out.WheelDelta = (e.detail == 4 || e.detail == 7) ? kWheelDelta : -kWheelDelta;
        out.Window = e.event;
        out.X = e.event_x;
        out.Y = e.event_y;
        out.Modifiers = m_keyboard->Modifiers(e.state) | ButtonModifiers(e.state);
        Push(out);
        return;
    }
    if (!ButtonId(e.detail, out.Button))
        return;
    out.Kind = press ? EventKind::MouseDown : EventKind::MouseUp;
    // A release outside comes to the window that had the press (the server's implicit grab),
    // at a place outside its client area.
    out.Window = e.event;
    out.X = e.event_x;
    out.Y = e.event_y;
    // The buttons held once this event is done with, as SDL reports them.
    const uint16_t held = press ? uint16_t(e.state | ButtonMask(out.Button))
                                : uint16_t(e.state & ~ButtonMask(out.Button));
    out.Modifiers = m_keyboard->Modifiers(e.state) | ButtonModifiers(held);
    if (press) {
        Click& last = m_clicks[size_t(out.Button)];
        const bool again = last.Count > 0 && last.Window == e.event &&
                           e.time - last.Time <= kDoubleClickMs &&
                           std::abs(e.event_x - last.X) <= kDoubleClickDistance &&
                           std::abs(e.event_y - last.Y) <= kDoubleClickDistance;
        last = {e.time, e.event_x, e.event_y, again ? last.Count + 1 : 1, e.event};
        if (last.Count >= 2)
            out.Modifiers |= kModDouble;
    }
    Push(out);
}

void X11Platform::HandleConfigure(Window& w, const xcb_configure_notify_event_t& e) {
    PlatformRect client{e.x, e.y, e.width, e.height};
    // Coordinates on the screen come from the window manager's own notes (sent events) or,
    // for a window on the root, from the server; inside a frame they are the frame's.
    const bool sent = e.response_type & 0x80;
    if (!sent && w.Parent != m_connection->Screen()->root) {
        xcb_connection_t* c = m_connection->Get();
        XcbReply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, e.window, m_connection->Screen()->root, 0, 0),
            nullptr));
        if (!place)
            return;
        client.X = place->dst_x;
        client.Y = place->dst_y;
    }
    const PlatformRect old = w.Client;
    w.Client = client;
    if (client.W != old.W || client.H != old.H)
        Push({.Kind = EventKind::Resized, .Window = e.window, .X = client.W, .Y = client.H});
    if (client.X != old.X || client.Y != old.Y)
        PushMoved(e.window, w);
}

void X11Platform::HandleClientMessage(Window&, const xcb_client_message_event_t& e) {
    XcbConnection& c = *m_connection;
    if (e.format != 32 || e.type != c.Atom("WM_PROTOCOLS"))
        return;
    const xcb_atom_t protocol = e.data.data32[0];
    if (protocol == c.Atom("WM_DELETE_WINDOW")) {
        Push({.Kind = EventKind::CloseRequest, .Window = e.window});
    } else if (protocol == c.Atom("_NET_WM_PING")) {
        AnswerXcbPing(c, e);
    }
}

void X11Platform::HandleProperty(WindowId id, Window& w, const xcb_property_notify_event_t& e) {
    XcbConnection& c = *m_connection;
    if (e.atom == c.Atom("_NET_FRAME_EXTENTS")) {
        xcb_connection_t* x = c.Get();
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            x, xcb_get_property(x, 0, id, e.atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 16) {
            const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // The frame may come after the window was placed in it: the outer corner moved.
            if (int(extents[0]) != w.FrameLeft || int(extents[2]) != w.FrameTop) {
                w.FrameLeft = int(extents[0]);
                w.FrameTop = int(extents[2]);
                PushMoved(id, w);
            }
        }
    } else if (e.atom == c.Atom("WM_STATE") || e.atom == c.Atom("_NET_WM_STATE")) {
        ReportState(id, w);
    }
}

void X11Platform::ReportState(WindowId id, Window& w) {
    if (w.Hidden)
        return; // withdrawn by the program: the state it had is kept for showing it again
    XcbConnection& c = *m_connection;
    xcb_connection_t* x = c.Get();
    c.PrefetchAtoms(
        {"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
    const xcb_atom_t wmState = c.Atom("WM_STATE");
    const xcb_atom_t netState = c.Atom("_NET_WM_STATE");
    auto icccm = xcb_get_property(x, 0, id, wmState, wmState, 0, 1);
    auto ewmh = xcb_get_property(x, 0, id, netState, XCB_ATOM_ATOM, 0, 64);
    XcbReply<xcb_get_property_reply_t> icccmReply(xcb_get_property_reply(x, icccm, nullptr));
    XcbReply<xcb_get_property_reply_t> ewmhReply(xcb_get_property_reply(x, ewmh, nullptr));
    bool iconic =
        icccmReply && icccmReply->format == 32 &&
        xcb_get_property_value_length(icccmReply.get()) >= 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(icccmReply.get())) == kIconicState;
    bool vertical = false, horizontal = false;
    if (ewmhReply && ewmhReply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(ewmhReply.get()));
        const int count = xcb_get_property_value_length(ewmhReply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            iconic = iconic || atoms[i] == c.Atom("_NET_WM_STATE_HIDDEN");
            vertical = vertical || atoms[i] == c.Atom("_NET_WM_STATE_MAXIMIZED_VERT");
            horizontal = horizontal || atoms[i] == c.Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        }
    }
    const WindowShowState state = iconic                   ? WindowShowState::Minimized
                                  : vertical && horizontal ? WindowShowState::Maximized
                                                           : WindowShowState::Normal;
    if (state == w.State)
        return;
    w.State = state;
    Push({.Kind = state == WindowShowState::Minimized   ? EventKind::Minimized
                  : state == WindowShowState::Maximized ? EventKind::Maximized
                                                        : EventKind::Restored,
          .Window = id});
}

} // namespace kt
