#pragma once
// Fonts as drawn: a font file found by family name through fontconfig, opened with FreeType at
// the size a TFont asks for, with its metrics and a cache of rendered glyphs.
//
// Size: a negative TFont::Height is the em size in pixels (ppem = -Height); a positive one is the
// cell height, ascent plus descent taken from the OS/2 usWinAscent and usWinDescent (hhea when
// those are missing), so ppem = Height * unitsPerEm / (winAscent + winDescent). Height 0 asks
// for the default cell height of 16 pixels.
//
// Names: "Arial" and "Helvetica" resolve to Liberation Sans (metric compatible), "MS Sans Serif"
// and "Microsoft Sans Serif" to DejaVu Sans (the same text height at 8 points), "Times New
// Roman" to Liberation Serif, "Courier New" to Liberation Mono; other names go to fontconfig as
// they are. fontconfig's answers are kept across runs while they hold (FontResolutionCache.h);
// KT_FONT_CACHE=0 asks fontconfig every time.
//
// The faces and their glyphs are kept in one cache bounded by bytes (CacheLimit: FreeType's
// memory and the glyph bitmaps): past it, the glyphs and the faces used least recently go
// first. A face that a canvas or a text measure holds is never dropped, only its glyphs are;
// fonts of heights beyond the largest that is drawn share the face of that height.
// The faces of one font file share it, each height a FreeType size of its own on it: the
// file's memory is counted once and it closes with the last face that uses it.
#include "kt/Export.h"
#include "kt/graphics/Font.h"
#include "kt/graphics/GlyphCache.h"
#include "kt/graphics/Utf8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kt {

struct KT_API TGlyph {
    int Left = 0; // from the pen position to the first column of Coverage
    int Top = 0;  // from the baseline up to the first row of Coverage
    int Width = 0;
    int Height = 0;
    int Advance = 0;               // whole pixels
    std::vector<uint8_t> Coverage; // Width x Height, 0 (none) to 255 (full)

    // The inked part of each row that has any, for blending: columns Left + X0 .. Left + X0 +
    // Count - 1 of row Row, their coverage repeated for the three bytes of a pixel in
    // SpanCoverage from Offset on, so a blend needs no per-pixel branch or empty column.
    struct Span {
        int Row = 0;
        int X0 = 0;
        int Count = 0;
        size_t Offset = 0;
    };
    std::vector<Span> Spans;
    std::vector<uint8_t> SpanCoverage;
};

class KT_API TFontFace : public std::enable_shared_from_this<TFontFace> {
public:
    TFontFace() = default; // empty; Find makes usable faces
    ~TFontFace();

    // The face for a font, cached by name, height and style; nullptr when no font file could
    // be opened.
    static TFontFace* Find(const TFont& font);
    // Changes whenever cached faces are dropped, so holders of a face know to look again.
    static unsigned Generation();
    // Bytes the cache holds now, and the bound it stays under after each face or glyph it makes.
    static size_t CacheBytes();
    static size_t CacheLimit();

    // Cell metrics in pixels, as the platform's text metrics give them.
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int InternalLeading() const { return m_internalLeading; }
    int ExternalLeading() const { return m_externalLeading; }
    int AveCharWidth() const { return m_aveCharWidth; }
    int MaxCharWidth() const { return m_maxCharWidth; }
    int Weight() const { return m_weight; }
    bool Italic() const { return m_italic; }
    // Outline (typographic) metrics, only for scalable fonts.
    bool HasOutline() const { return m_hasOutline; }
    int MacAscent() const { return m_macAscent; }
    int MacDescent() const { return m_macDescent; }
    int MacLineGap() const { return m_macLineGap; }
    unsigned UnitsPerEm() const { return m_unitsPerEm; }
    double Ppem() const { return m_ppem; }
    int UnderlinePosition() const { return m_underlinePosition; }
    int UnderlineThickness() const { return m_underlineThickness; }
    const std::string& FileName() const { return m_fileName; }

    // The glyph of a character, rendered on first use and kept while the cache has room; the
    // reference holds until the next call of Glyph or Find.
    const TGlyph& Glyph(char32_t ch);
    // The advance of a character, as Glyph(ch).Advance, without rendering it.
    int Advance(char32_t ch);
    // Glyphs rendered so far (the cache makes a repeated character cost nothing).
    int RenderCount() const { return m_renderCount; }

private:
    struct Impl;
    struct Entry {
        TGlyph Glyph;
        uint64_t Used = 0;
        size_t Bytes = 0;
        bool Rendered = false; // else only Glyph.Advance is known
    };
    friend struct FontCache;
    friend struct GlyphStore;
    bool Open(const std::string& file, int index, int height);
    // Takes metrics and glyphs kept from an earlier run; the file opens when a glyph is missing.
    void Adopt(TCachedFace&& cached);
    void OpenKeptFace(); // the file of an adopted face, for a glyph it was not given
    bool Load(char32_t ch, int flags);
    void Render(char32_t ch, TGlyph& glyph);
    void DropGlyph(char32_t ch);
    Entry& EntryFor(char32_t ch);
    void SetEntryBytes(Entry& entry, size_t bytes);

    std::unique_ptr<Impl> m_impl;
    std::string m_fileName;
    int m_ascent = 0, m_descent = 0, m_internalLeading = 0, m_externalLeading = 0;
    int m_aveCharWidth = 0, m_maxCharWidth = 0, m_weight = 400;
    bool m_italic = false;
    bool m_hasOutline = false;
    int m_macAscent = 0, m_macDescent = 0, m_macLineGap = 0;
    unsigned m_unitsPerEm = 0;
    double m_ppem = 0;
    int m_underlinePosition = 0, m_underlineThickness = 1;
    std::unordered_map<char32_t, Entry> m_glyphs; // node-based: references stay valid
    Entry* m_ascii[128] = {};                     // quick way to the glyphs of ASCII
    uint64_t m_used = 0;                          // when Find last gave this face
    size_t m_glyphBytes = 0;
    int m_renderCount = 0;
};

// Makes `family` resolve to the font file `path` (like installing a font for this program);
// faces opened for that family before are dropped. Unregister restores fontconfig's answer.
KT_API void RegisterFontFile(const std::string& family, const std::string& path);
KT_API void UnregisterFontFile(const std::string& family);

// A program's first frame uses the recorded answers of fontconfig unchecked (FontResolutionCache
// DeferCheck); CheckFontRecord checks them after it. True when an answer was out of date: the
// faces are then dropped (Generation changes) and whatever measured text measures again.
KT_API void DeferFontRecordCheck();
KT_API bool CheckFontRecord();

// A program's faces come from the glyphs its last run kept (GlyphCache.h) while their font
// files are unchanged; CheckFontRecord, after the first frame, checks them again and keeps what
// this run drew. Asked before the first face; off where the font record is (KT_FONT_CACHE=0)
// and with KT_GLYPH_CACHE=0.
KT_API void UseGlyphCache();

} // namespace kt
