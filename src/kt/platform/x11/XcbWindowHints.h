#pragma once
// What a top-level window tells the window manager, as properties and client messages
// (ICCCM and EWMH). Each call sends its requests without waiting for an answer.
#include "kt/platform/Platform.h"
#include "kt/platform/x11/XcbConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kt {

// WM_NAME and _NET_WM_NAME.
void SetXcbTitle(XcbConnection& c, xcb_window_t w, const std::string& title);
// WM_CLASS, WM_CLIENT_MACHINE with _NET_WM_PID, and WM_PROTOCOLS (WM_DELETE_WINDOW,
// _NET_WM_PING).
void SetXcbIdentity(XcbConnection& c, xcb_window_t w);
// _MOTIF_WM_HINTS and _NET_WM_WINDOW_TYPE.
void SetXcbStyleHints(XcbConnection& c, xcb_window_t w, const WindowSpec& spec);
// WM_NORMAL_HINTS: the place (unless the window manager picks it), and the sizes the user may
// give it: down to 1 x 1 when resizable, otherwise exactly `width` x `height`.
void SetXcbNormalHints(XcbConnection& c, xcb_window_t w, const WindowSpec& spec, int left, int top,
                       int width, int height);
// WM_HINTS: whether the window takes the keyboard, and whether it is mapped as an icon.
void SetXcbWmHints(XcbConnection& c, xcb_window_t w, bool input, bool iconic);
// _NET_WM_ICON: the images as NetWmIconData gives them; none deletes it.
void SetXcbIcon(XcbConnection& c, xcb_window_t w, const std::vector<uint32_t>& data);
// _NET_WM_STATE of a window not mapped yet: maximised or nothing.
void SetXcbMaximizedState(XcbConnection& c, xcb_window_t w, bool maximized);
// Asks the window manager to maximise a mapped window, or to restore it.
void SendXcbMaximize(XcbConnection& c, xcb_window_t w, bool maximize);
// Asks the window manager to make a mapped window an icon.
void SendXcbIconify(XcbConnection& c, xcb_window_t w);
// Asks the window manager to raise the window and give it the keyboard.
void SendXcbActivate(XcbConnection& c, xcb_window_t w);
// Unmaps a window and tells the window manager it is withdrawn.
void WithdrawXcbWindow(XcbConnection& c, xcb_window_t w);
// Answers the window manager's _NET_WM_PING: the program is alive.
void AnswerXcbPing(XcbConnection& c, const xcb_client_message_event_t& ping);

} // namespace kt
