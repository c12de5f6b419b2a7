#include "kt/platform/x11/XcbCoreFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kt {

std::unique_ptr<XcbCoreFont> XcbCoreFont::Open(XcbConnection& connection,
                                               std::initializer_list<const char*> names) {
    xcb_connection_t* c = connection.Get();
    for (const char* name : names) {
        const xcb_font_t font = xcb_generate_id(c);
        const XcbReply<xcb_generic_error_t> error{xcb_request_check(
            c, xcb_open_font_checked(c, font, uint16_t(std::strlen(name)), name))};
        if (!error)
            return std::unique_ptr<XcbCoreFont>(new XcbCoreFont(connection, font));
    }
    return nullptr;
}

XcbCoreFont::XcbCoreFont(XcbConnection& connection, xcb_font_t font)
    : m_connection(connection), m_font(font) {
    xcb_connection_t* c = connection.Get();
    const XcbReply<xcb_query_font_reply_t> info{
        xcb_query_font_reply(c, xcb_query_font(c, font), nullptr)};
    if (!info)
        return;
    m_ascent = info->font_ascent;
    m_descent = info->font_descent;
    m_firstRow = info->min_byte1;
    m_lastRow = info->max_byte1;
    m_firstColumn = info->min_char_or_byte2;
    m_lastColumn = info->max_char_or_byte2;
    m_fixed = info->max_bounds.character_width;
    // Kept as advances only: the reply of a Unicode font runs to most of a megabyte.
    const xcb_charinfo_t* glyphs = xcb_query_font_char_infos(info.get());
    const int count = xcb_query_font_char_infos_length(info.get());
    m_advances.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const xcb_charinfo_t& g = glyphs[i];
        const bool missing = g.left_side_bearing == 0 && g.right_side_bearing == 0 &&
                             g.character_width == 0 && g.ascent == 0 && g.descent == 0 &&
                             g.attributes == 0;
        m_advances.push_back(missing ? int16_t(-1) : g.character_width);
    }
}

XcbCoreFont::~XcbCoreFont() {
    xcb_close_font(m_connection.Get(), m_font);
}

int XcbCoreFont::Advance(char32_t c) const {
    const int row = int(c >> 8), column = int(c & 0xFF);
    if (c < 0x20 || c > 0xFFFF || row < m_firstRow || row > m_lastRow || column < m_firstColumn ||
        column > m_lastColumn)
        return -1;
    if (m_advances.empty())
        return m_fixed;
    const size_t index = size_t(row - m_firstRow) * size_t(m_lastColumn - m_firstColumn + 1) +
                         size_t(column - m_firstColumn);
    return index < m_advances.size() ? m_advances[index] : -1;
}

xcb_char2b_t XcbCoreFont::Glyph(char32_t c) const {
    if (Advance(c) < 0)
        c = U'?';
    return xcb_char2b_t{uint8_t(c >> 8), uint8_t(c & 0xFF)};
}

int XcbCoreFont::Width(char32_t c) const {
    int advance = Advance(c);
    if (advance < 0)
        advance = Advance(U'?');
    return advance < 0 ? m_fixed : advance;
}

int XcbCoreFont::Width(std::u32string_view text) const {
    int width = 0;
    for (const char32_t c : text)
        width += Width(c);
    return width;
}

void XcbCoreFont::Draw(xcb_drawable_t drawable, xcb_gcontext_t gc, int x, int y,
                       std::u32string_view text) const {
    // ImageText16 takes at most 255 characters.
    std::vector<xcb_char2b_t> glyphs;
    while (!text.empty()) {
        const std::u32string_view part = text.substr(0, 255);
        glyphs.clear();
        for (const char32_t c : part)
            glyphs.push_back(Glyph(c));
        xcb_image_text_16(m_connection.Get(), uint8_t(glyphs.size()), drawable, gc, int16_t(x),
                          int16_t(y), glyphs.data());
        x += Width(part);
        text.remove_prefix(part.size());
    }
}

} // namespace kt
