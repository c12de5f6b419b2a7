#include "kt/platform/x11/XcbCursors.h"

namespace kt {

namespace {

// Glyphs of the cursor font (X11/cursorfont.h), by CursorShape; each glyph's mask follows it.
constexpr uint16_t kGlyphs[] = {
    68,  // XC_left_ptr
    152, // XC_xterm
    34,  // XC_crosshair
    60,  // XC_hand2
    150, // XC_watch
    88,  // XC_pirate
    52,  // XC_fleur
};
static_assert(std::size(kGlyphs) == 7);

} // namespace

XcbCursors::~XcbCursors() {
    xcb_connection_t* c = m_connection.Get();
    for (xcb_cursor_t cursor : m_cursors)
        if (cursor)
            xcb_free_cursor(c, cursor);
    if (m_font)
        xcb_close_font(c, m_font);
}

xcb_cursor_t XcbCursors::Get(CursorShape shape) {
    const size_t index = size_t(shape);
    if (index >= m_cursors.size())
        return XCB_NONE;
    if (m_cursors[index])
        return m_cursors[index];
    xcb_connection_t* c = m_connection.Get();
    if (!m_font) {
        m_font = xcb_generate_id(c);
        xcb_open_font(c, m_font, 6, "cursor");
    }
    const uint16_t glyph = kGlyphs[index];
    m_cursors[index] = xcb_generate_id(c);
    // Black on white, as every X cursor.
    xcb_create_glyph_cursor(c, m_cursors[index], m_font, m_font, glyph, glyph + 1, 0, 0, 0, 0xFFFF,
                            0xFFFF, 0xFFFF);
    return m_cursors[index];
}

} // namespace kt
