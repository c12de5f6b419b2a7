#pragma once
// The pointer's shapes, from the core "cursor" font: no cursor library, no theme. The font and
// each shape are loaded when first wanted; until then windows show their parent's cursor.
#include "kt/platform/Platform.h"
#include "kt/platform/x11/XcbConnection.h"

#include <array>

namespace kt {

class XcbCursors {
public:
    explicit XcbCursors(XcbConnection& connection) : m_connection(connection) {}
    ~XcbCursors();
    XcbCursors(const XcbCursors&) = delete;
    XcbCursors& operator=(const XcbCursors&) = delete;

    // The cursor of `shape`, made on first use.
    xcb_cursor_t Get(CursorShape shape);

private:
    XcbConnection& m_connection;
    xcb_font_t m_font = 0;
    std::array<xcb_cursor_t, 7> m_cursors{};
};

} // namespace kt
