/*
 * Changes a font's attributes and reports real changes through OnChange: a setter given the value
 * already held returns early, so the owner's callback does not run for nothing. Size is derived
 * from the height, which alone is stored.
 */
#include "kt/graphics/Font.h"

#include "kt/sysutils/SysUtils.h"

namespace kt {

bool SameFont(const TFont& a, const TFont& b) {
    return a.m_name == b.m_name && a.m_height == b.m_height && a.m_style == b.m_style &&
           a.m_color == b.m_color && a.m_charset == b.m_charset && a.m_pitch == b.m_pitch;
}

void TFont::Assign(const TFont& source) {
    if (&source == this || SameFont(*this, source))
        return;
    m_name = source.m_name;
    m_height = source.m_height;
    m_style = source.m_style;
    m_color = source.m_color;
    m_charset = source.m_charset;
    m_pitch = source.m_pitch;
    // OnChange itself is not copied, so the target keeps its own listener, which runs only after
    // all six fields are set.
    Changed();
}

void TFont::Changed() {
    if (OnChange)
        OnChange();
}

void TFont::SetName(const std::string& value) {
    if (value == m_name)
        return;
    m_name = value;
    Changed();
}

void TFont::SetHeight(int value) {
    if (value == m_height)
        return;
    m_height = value;
    Changed();
}

int TFont::Size() const {
    // Height -11 gives 8.25, reported as 8; a positive height gives a negative size, 16 becoming
    // -12.
    return -MulDiv(m_height, 72, PixelsPerInch);
}

void TFont::SetSize(int value) {
    SetHeight(-MulDiv(value, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles value) {
    if (value == m_style)
        return;
    m_style = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (value == m_color)
        return;
    m_color = value;
    Changed();
}

void TFont::SetCharset(TFontCharset value) {
    if (value == m_charset)
        return;
    m_charset = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value) {
    if (value == m_pitch)
        return;
    m_pitch = value;
    Changed();
}

} // namespace kt
