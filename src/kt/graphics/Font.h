#pragma once
// A logical font: what to draw text with. Rasterising lives in the text renderer; this is the
// value that canvases, labels and form streams share.
#include "kt/Export.h"
#include "kt/graphics/Color.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kt {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

/// A set of TFontStyle, one bit per value.
struct KT_API TFontStyles {
    uint8_t Bits = 0;
    bool Contains(TFontStyle s) const { return (Bits >> s) & 1u; }
    TFontStyles& Include(TFontStyle s) {
        Bits |= uint8_t(1u << s);
        return *this;
    }
    TFontStyles& Exclude(TFontStyle s) {
        Bits &= uint8_t(~(1u << s));
        return *this;
    }
    friend bool operator==(TFontStyles, TFontStyles) = default;
};

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

/// A logical font: name, height, style, colour, charset, pitch. Controls hold one (Font());
/// by default 'MS Sans Serif' at height -11 (8 points at 96 pixels per inch) in clWindowText;
/// the text renderer finds the nearest installed font through fontconfig.
class KT_API TFont {
public:
    /// Screen resolution at which Size (points) and Height (pixels) convert.
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    TFont(const TFont& other) { Assign(other); }
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }

    /// Takes every attribute of `source`; raises OnChange once if anything differed.
    void Assign(const TFont& source);

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& value);
    /// Negative: character height without internal leading; positive: cell height (pixels).
    int Height() const { return m_height; }
    void SetHeight(int value);
    /// Points at PixelsPerInch; writing it stores the matching negative Height.
    int Size() const;
    void SetSize(int value);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset value);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch value);

    /// Called after any attribute changed (the owner connects it, e.g. a canvas dropping its
    /// cached face).
    std::function<void()> OnChange;

    friend bool SameFont(const TFont& a, const TFont& b);

private:
    void Changed();

    std::string m_name = "MS Sans Serif";
    int m_height = -11;
    TFontStyles m_style;
    TColor m_color = clWindowText;
    TFontCharset m_charset = DEFAULT_CHARSET;
    TFontPitch m_pitch = fpDefault;
};

} // namespace kt
