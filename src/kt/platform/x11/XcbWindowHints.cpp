/*
 * Turns a window's title, identity, style, size limits, icon and state into properties on the
 * window, and requests for a change of state into events for the window manager. Properties are
 * written through Replace, so a later call supersedes an earlier value instead of adding to it;
 * events go to the root window through SendToRoot. Nothing is remembered between calls. Only
 * AnswerXcbPing flushes, so what the other functions queue may sit in xcb's buffer until the
 * caller flushes the connection.
 */
#include "kt/platform/x11/XcbWindowHints.h"

#include "kt/platform/xshared/XWindowHints.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kt {

namespace {

// WM_SIZE_HINTS flags (ICCCM 4.1.2.3).
constexpr uint32_t kUSPosition = 1 << 0;
constexpr uint32_t kPPosition = 1 << 2;
constexpr uint32_t kPMinSize = 1 << 4;
constexpr uint32_t kPMaxSize = 1 << 5;
constexpr uint32_t kPWinGravity = 1 << 9;
constexpr uint32_t kNorthWestGravity = 1;
// WM_HINTS flags and states (ICCCM 4.1.2.4).
constexpr uint32_t kInputHint = 1 << 0;
constexpr uint32_t kStateHint = 1 << 1;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
// _NET_WM_STATE's actions.
constexpr uint32_t kNetWmStateRemove = 0;
constexpr uint32_t kNetWmStateAdd = 1;

// `count` is in units of `format` bits, not in bytes: two atoms at format 32 are count 2 (8
// bytes), a five-letter title at format 8 is count 5.
void Replace(XcbConnection& c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format,
             uint32_t count, const void* data) {
    xcb_change_property(c.Get(), XCB_PROP_MODE_REPLACE, w, property, type, format, count, data);
}

// An event to the root window, where the window manager listens; sent events are 32 bytes.
void SendToRoot(XcbConnection& c, const void* event) {
    // The mask chooses who receives the event: clients that selected substructure events on the
    // root, as a window manager does. xcb copies 32 bytes from `event` whatever its type, so a
    // shorter buffer would be read past its end.
    xcb_send_event(c.Get(), 0, c.Screen()->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   static_cast<const char*>(event));
}

// A client message about `w` to the window manager.
void SendToRoot(XcbConnection& c, xcb_window_t w, xcb_atom_t type, std::array<uint32_t, 5> data) {
    // The overload above takes an untyped pointer, so the size it relies on is checked here.
    static_assert(sizeof(xcb_client_message_event_t) == 32);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = type;
    std::memcpy(e.data.data32, data.data(), sizeof e.data.data32);
    SendToRoot(c, &e);
}

} // namespace

void SetXcbTitle(XcbConnection& c, xcb_window_t w, const std::string& title) {
    const xcb_atom_t utf8 = c.Atom("UTF8_STRING");
    bool ascii = true;
    // The cast matters where char is signed: the byte 0xC3 would be negative there and pass as
    // below 0x80. An empty title counts as ASCII.
    for (char ch : title)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    // Plain ASCII is a STRING any client reads; the rest only UTF8_STRING says right.
    Replace(c, w, XCB_ATOM_WM_NAME, ascii ? xcb_atom_t(XCB_ATOM_STRING) : utf8, 8,
            uint32_t(title.size()), title.data());
    // EWMH fixes this property's type as UTF8_STRING, so it is the same for ASCII titles.
    Replace(c, w, c.Atom("_NET_WM_NAME"), utf8, 8, uint32_t(title.size()), title.data());
}

void SetXcbIdentity(XcbConnection& c, xcb_window_t w) {
    const std::string name = program_invocation_short_name;
    // WM_CLASS is two strings, instance and class, each ended by a zero byte: a program "abc"
    // gives "abc\0abc\0", 8 bytes. The length must therefore come from size(); strlen would stop
    // after the first.
    const std::string wmClass = name + '\0' + name + '\0';
    Replace(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(wmClass.size()), wmClass.data());
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, so strlen below finds an end even if a
    // long name was cut without one.
    if (gethostname(host, sizeof host - 1) == 0) {
        // The process id means something only with the machine it runs on.
        Replace(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, uint32_t(std::strlen(host)),
                host);
        const uint32_t pid = uint32_t(getpid());
        Replace(c, w, c.Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    // Listing WM_DELETE_WINDOW makes closing a message to the program instead of a cut connection;
    // listing _NET_WM_PING promises the reply AnswerXcbPing gives.
    const xcb_atom_t protocols[] = {c.Atom("WM_DELETE_WINDOW"), c.Atom("_NET_WM_PING")};
    Replace(c, w, c.Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 2, protocols);
}

void SetXcbStyleHints(XcbConnection& c, xcb_window_t w, const WindowSpec& spec) {
    const xcb_atom_t motif = c.Atom("_MOTIF_WM_HINTS");
    const std::array<uint32_t, 5> hints = MotifWmHints(spec);
    Replace(c, w, motif, motif, 32, 5, hints.data());
    const xcb_atom_t type = c.Atom(NetWmWindowType(spec));
    Replace(c, w, c.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
}

void SetXcbNormalHints(XcbConnection& c, xcb_window_t w, const WindowSpec& spec, int left, int top,
                       int width, int height) {
    // flags, x, y, width, height, minimum, maximum, increments, aspects, base, gravity
    std::array<uint32_t, 18> hints{};
    // A field counts only if its flag is set. A fixed 640 x 480 window gets minimum and maximum
    // both 640 x 480; a resizable one gets minimum 1 x 1 and no maximum flag, so its zero maximum
    // is ignored.
    hints[0] = kPMinSize | kPWinGravity;
    if (!spec.PlacedByPlatform) {
        hints[0] |= kUSPosition | kPPosition;
        // Negative places survive the cast bit for bit: -10 travels as 0xFFFFFFF6 and is read back
        // as a signed number.
        hints[1] = uint32_t(left);
        hints[2] = uint32_t(top);
    }
    hints[3] = uint32_t(width);
    hints[4] = uint32_t(height);
    hints[5] = spec.Resizable ? 1 : uint32_t(width);
    hints[6] = spec.Resizable ? 1 : uint32_t(height);
    if (!spec.Resizable) {
        hints[0] |= kPMaxSize;
        hints[7] = uint32_t(width);
        hints[8] = uint32_t(height);
    }
    hints[17] = kNorthWestGravity;
    Replace(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints.data());
}

void SetXcbWmHints(XcbConnection& c, xcb_window_t w, bool input, bool iconic) {
    // flags, input, initial state, icon pixmap, icon window, icon x, y, icon mask, group
    std::array<uint32_t, 9> hints{};
    // Both flags are set even when `input` is false, so that the 0 is read as a plain no and not
    // as a missing hint.
    hints[0] = kInputHint | kStateHint;
    hints[1] = input ? 1 : 0;
    hints[2] = iconic ? kIconicState : kNormalState;
    Replace(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints.data());
}

void SetXcbIcon(XcbConnection& c, xcb_window_t w, const std::vector<uint32_t>& data) {
    if (data.empty())
        xcb_delete_property(c.Get(), w, c.Atom("_NET_WM_ICON"));
    else
        Replace(c, w, c.Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32, uint32_t(data.size()),
                data.data());
}

void SetXcbMaximizedState(XcbConnection& c, xcb_window_t w, bool maximized) {
    const xcb_atom_t state = c.Atom("_NET_WM_STATE");
    if (!maximized) {
        xcb_delete_property(c.Get(), w, state);
        return;
    }
    const xcb_atom_t both[] = {c.Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                               c.Atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
    // Replaces the whole list, so other states that stood in the property are lost too.
    Replace(c, w, state, XCB_ATOM_ATOM, 32, 2, both);
}

void SendXcbMaximize(XcbConnection& c, xcb_window_t w, bool maximize) {
    // Both directions go in one message, so the window manager can change them together. The 1
    // after them is the source: an ordinary application.
    SendToRoot(c, w, c.Atom("_NET_WM_STATE"),
               {maximize ? kNetWmStateAdd : kNetWmStateRemove,
                c.Atom("_NET_WM_STATE_MAXIMIZED_VERT"), c.Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1,
                0});
}

void SendXcbIconify(XcbConnection& c, xcb_window_t w) {
    SendToRoot(c, w, c.Atom("WM_CHANGE_STATE"), {kIconicState, 0, 0, 0, 0});
}

void SendXcbActivate(XcbConnection& c, xcb_window_t w) {
    // Source 1: an application; no timestamp of the user's input at hand.
    SendToRoot(c, w, c.Atom("_NET_ACTIVE_WINDOW"), {1, XCB_CURRENT_TIME, 0, 0, 0});
}

void WithdrawXcbWindow(XcbConnection& c, xcb_window_t w) {
    // An iconified window may be unmapped already, and the server then reports no unmapping; the
    // event sent below reaches the window manager in that case too.
    xcb_unmap_window(c.Get(), w);
    // ICCCM 4.1.4: a window manager that reparented the window learns of it from this.
    // Sent events are 32 bytes, this one's fields fewer.
    union {
        xcb_unmap_notify_event_t e;
        char bytes[32];
    } event{};
    event.e.response_type = XCB_UNMAP_NOTIFY;
    event.e.event = c.Screen()->root;
    event.e.window = w;
    SendToRoot(c, event.bytes);
}

void AnswerXcbPing(XcbConnection& c, const xcb_client_message_event_t& ping) {
    // The copy keeps the data words, by which the window manager matches the answer to its ping;
    // only the window becomes the root. Setting response_type again drops the sent-event bit the
    // received message carries.
    xcb_client_message_event_t pong = ping;
    pong.response_type = XCB_CLIENT_MESSAGE;
    pong.window = c.Screen()->root;
    SendToRoot(c, &pong);
    c.Flush();
}

} // namespace kt
