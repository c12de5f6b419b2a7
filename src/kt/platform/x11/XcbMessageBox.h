#pragma once
// The platform's message box, drawn by the X server with one of its own fonts: a modal dialog
// with the text and an OK button. Enter, Escape, Space, a click on OK or the window's close
// button end it, with or without a window manager. While it is up, every event for another
// window stays queued, in order, for the main loop (their Expose events too: the main loop
// repaints after).
#include "kt/platform/x11/XcbConnection.h"

#include <string>
#include <xcb/xcb.h>

namespace kt {

// `owner` is the window the box is for (XCB_WINDOW_NONE for none): the box is centred on it and
// is its transient. `text` is UTF-8 of one or more lines.
void ShowXcbMessageBox(XcbConnection& connection, xcb_window_t owner, const std::string& title,
                       const std::string& text);

} // namespace kt
