/*
 * Describes graphics values and objects to the streaming layer. The type descriptions pair a range
 * or a list of names with optional lookups between name and number, and the class descriptions tie
 * them to getters and setters through TClassBuilder. Each description is a function-local static,
 * built on the first call and shared by reference afterwards, so one description can ask for
 * another without depending on initialisation order across files.
 */
#include "kt/classes/GraphicsProperties.h"

#include "kt/classes/Reader.h"
#include "kt/classes/Writer.h"

#include "kt/graphics/Color.h"
#include "kt/graphics/Cursor.h"

#include <array>
#include <utility>

namespace kt {

namespace {
struct CharsetName {
    int Value;
    const char* Name;
};
// Searched in both directions by FontCharsetTypeInfo, so values and names must each stay unique:
// on a duplicate the first entry wins.
constexpr std::array<CharsetName, 19> kCharsets{{
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
}};
// The .ico file in an icon's Data: as it is, or after a 4-byte length of what follows.
std::string_view IconFileOf(std::string_view data) {
    // Eight bytes are the least that can hold both the length and the four signature bytes
    // compared below.
    if (data.size() >= 8) {
        const uint32_t length = uint32_t(uint8_t(data[0])) | uint32_t(uint8_t(data[1])) << 8 |
                                uint32_t(uint8_t(data[2])) << 16 | uint32_t(uint8_t(data[3])) << 24;
        // Both tests are needed. A 104-byte block whose first four bytes say 100 passes the length
        // test, but a bare .ico starts with 00 00 01 00, which reads as 65536 and would pass too
        // in a file of 65540 bytes. The signature after the prefix settles it.
        if (length == data.size() - 4 && data.substr(4, 4) == std::string_view("\0\0\1\0", 4))
            return data.substr(4);
    }
    // Anything else is handed on unchanged, short or malformed data included. Either way the
    // result is a view, so the argument's bytes must outlive it.
    return data;
}

} // namespace

const TTypeInfo& ColorTypeInfo() {
    static const TTypeInfo t = [] {
        // Colours are 32-bit patterns: system colours have the top bit set.
        TTypeInfo c = MakeIntegerType("TColor", INT32_MIN, INT32_MAX);
        // An empty result means that the name is not a known colour; it is kept apart from a
        // colour whose value is 0.
        c.IdentToInt = [](std::string_view name) -> std::optional<int64_t> {
            if (auto v = IdentToColor(std::string(name)))
                return int64_t(*v);
            return std::nullopt;
        };
        c.IntToIdent = [](int64_t v) { return ColorToIdent(TColor(v)); };
        return c;
    }();
    return t;
}

// Built like ColorTypeInfo but limited to signed 16 bits, -32768 to 32767, so negative cursor
// numbers fit.
const TTypeInfo& CursorTypeInfo() {
    static const TTypeInfo t = [] {
        TTypeInfo c = MakeIntegerType("TCursor", INT16_MIN, INT16_MAX);
        c.IdentToInt = [](std::string_view name) -> std::optional<int64_t> {
            if (auto v = IdentToCursor(std::string(name)))
                return int64_t(*v);
            return std::nullopt;
        };
        c.IntToIdent = [](int64_t v) { return CursorToIdent(TCursor(v)); };
        return c;
    }();
    return t;
}

const TTypeInfo& FontCharsetTypeInfo() {
    static const TTypeInfo t = [] {
        TTypeInfo c = MakeIntegerType("TFontCharset", 0, 255);
        c.IdentToInt = [](std::string_view name) -> std::optional<int64_t> {
            for (const CharsetName& n : kCharsets) {
                if (SameText(n.Name, name))
                    return n.Value;
            }
            return std::nullopt;
        };
        // Gaps in the table are normal: 204 gives RUSSIAN_CHARSET, while 3 is within the range but
        // has no name and gives nullopt.
        c.IntToIdent = [](int64_t v) -> std::optional<std::string> {
            for (const CharsetName& n : kCharsets) {
                if (n.Value == v)
                    return n.Name;
            }
            return std::nullopt;
        };
        return c;
    }();
    return t;
}

// The names are passed without numbers, so their order is the only link to the values of the
// enumerators. Keep it in step with the enum; the same holds for the style lists below.
const TTypeInfo& FontPitchTypeInfo() {
    static const TTypeInfo t = MakeEnumType("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    return t;
}

const TTypeInfo& FontStyleTypeInfo() {
    static const TTypeInfo t =
        MakeEnumType("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return t;
}

// Asking for the element type inside the initialiser completes that static first, so it is also
// destroyed after this one.
const TTypeInfo& FontStylesTypeInfo() {
    static const TTypeInfo t = MakeSetType("TFontStyles", FontStyleTypeInfo());
    return t;
}

const TTypeInfo& PenStyleTypeInfo() {
    static const TTypeInfo t =
        MakeEnumType("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                   "psClear", "psInsideFrame"});
    return t;
}

const TTypeInfo& BrushStyleTypeInfo() {
    static const TTypeInfo t =
        MakeEnumType("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                     "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
    return t;
}

// NotStored names no property, so its place right after Size is what ties it to Size; a property
// inserted between them would take it over. Pitch is given a default value, while the entries with
// NoDefault have none.
template <> const TClassInfo& ForeignClassInfo<TFont>() {
    static const auto info =
        TClassBuilder<TFont>("TFont")
            .Ordinal("Charset", FontCharsetTypeInfo(), &TFont::Charset, &TFont::SetCharset,
                     NoDefault)
            .Color("Color", &TFont::Color, &TFont::SetColor, NoDefault)
            .Integer("Height", &TFont::Height, &TFont::SetHeight, NoDefault)
            .String("Name", &TFont::Name, &TFont::SetName)
            .Enum("Pitch", FontPitchTypeInfo(), &TFont::Pitch, &TFont::SetPitch,
                  std::optional<int64_t>(fpDefault))
            .Integer("Size", &TFont::Size, &TFont::SetSize, NoDefault)
            .NotStored()
            .Set("Style", FontStylesTypeInfo(), &TFont::Style, &TFont::SetStyle, NoDefault)
            .Build();
    return *info;
}

// Unlike most of TFont's properties, each one here has a default: black, solid and width 1. The
// enum default is wrapped in an optional int64_t, the same form that TFont's Pitch uses.
template <> const TClassInfo& ForeignClassInfo<TPen>() {
    static const auto info = TClassBuilder<TPen>("TPen")
                                 .Color("Color", &TPen::Color, &TPen::SetColor, int64_t(clBlack))
                                 .Enum("Style", PenStyleTypeInfo(), &TPen::Style, &TPen::SetStyle,
                                       std::optional<int64_t>(psSolid))
                                 .Integer("Width", &TPen::Width, &TPen::SetWidth, 1)
                                 .Build();
    return *info;
}

template <> const TClassInfo& ForeignClassInfo<TBrush>() {
    static const auto info =
        TClassBuilder<TBrush>("TBrush")
            .Color("Color", &TBrush::Color, &TBrush::SetColor, int64_t(clWhite))
            .Enum("Style", BrushStyleTypeInfo(), &TBrush::Style, &TBrush::SetStyle,
                  std::optional<int64_t>(bsSolid))
            .Build();
    return *info;
}

template <> const TClassInfo& ForeignClassInfo<TIcon>() {
    static const auto info =
        TClassBuilder<TIcon>("TIcon")
            .DefineProperties([](TIcon& icon, TFiler& filer) {
                // Both callbacks hold the icon by reference, so they may run only while it exists.
                // The last argument is evaluated on each pass of a filer, so it reflects whether
                // the icon is empty at that moment.
                filer.DefineProperty(
                    "Data",
                    [&icon](TReader& reader) {
                        // The view from IconFileOf is used within this one expression, so even a
                        // temporary returned by ReadBinary lives until the load is done. The
                        // writer below adds no length prefix of its own.
                        icon.LoadFromStream(IconFileOf(reader.ReadBinary()));
                    },
                    [&icon](TWriter& writer) { writer.WriteBinary(icon.SaveToStream()); },
                    !icon.Empty());
            })
            .Build();
    return *info;
}

} // namespace kt
