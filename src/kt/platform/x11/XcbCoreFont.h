#pragma once
// A font of the X server's own (a core font), for the few words that the platform draws itself.
// Text goes to it as 16-bit characters, which an iso10646-1 font takes as Unicode; characters
// the font lacks are drawn as '?'.
#include "kt/platform/x11/XcbConnection.h"

#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace kt {

class XcbCoreFont {
public:
    // The first of `names` (XLFD patterns) that the server has; null when it has none.
    static std::unique_ptr<XcbCoreFont> Open(XcbConnection& connection,
                                             std::initializer_list<const char*> names);
    ~XcbCoreFont();
    XcbCoreFont(const XcbCoreFont&) = delete;
    XcbCoreFont& operator=(const XcbCoreFont&) = delete;

    xcb_font_t Id() const { return m_font; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    // The advance of `c` as drawn (that of '?' when the font lacks it).
    int Width(char32_t c) const;
    int Width(std::u32string_view text) const;
    // Draws with ImageText16, which fills the cells with the background of `gc` first; `y` is
    // the baseline.
    void Draw(xcb_drawable_t drawable, xcb_gcontext_t gc, int x, int y,
              std::u32string_view text) const;

private:
    XcbCoreFont(XcbConnection& connection, xcb_font_t font);
    // The advance of a character the font has, else -1 (control characters too).
    int Advance(char32_t c) const;
    xcb_char2b_t Glyph(char32_t c) const;

    XcbConnection& m_connection;
    xcb_font_t m_font;
    int m_ascent = 0;
    int m_descent = 0;
    // The characters' rows and columns, as the font's byte1 and byte2 ranges give them.
    int m_firstRow = 0, m_lastRow = -1, m_firstColumn = 0, m_lastColumn = -1;
    std::vector<int16_t> m_advances; // -1 where the font has no glyph; empty: all as m_fixed
    int m_fixed = 0;
};

} // namespace kt
