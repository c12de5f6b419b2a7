#include "kt/graphics/FontFace.h"
#include "kt/graphics/FontResolutionCache.h"
#include "kt/graphics/FontconfigResolver.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace kt {

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxCellHeight = 2048;

// Rounds to the nearest integer, ties to even.
int Round(double v) {
    return int(std::nearbyint(v));
}

const std::map<std::string, std::string>& Aliases() {
    static const std::map<std::string, std::string> aliases = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        // Forms laid out for MS Sans Serif at 8 points store a text height of 13 pixels;
        // DejaVu Sans measures the same there, so they keep their layout unscaled.
        {"ms sans serif", "DejaVu Sans"},
        {"microsoft sans serif", "DejaVu Sans"},
        {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
    };
    return aliases;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Library handles and caches; the faces go before the library that made them.
struct FontSystem {
    FT_Library library = nullptr;
    TFontconfigResolver fontconfig;
    TFontResolutionCache files{TFontResolutionCache::DefaultDirectory(), fontconfig};
    std::map<std::string, std::string> registered; // lower-case family -> file
    std::map<std::string, std::unique_ptr<TFontFace>> faces;
    unsigned generation = 1;

    FontSystem() {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~FontSystem() {
        faces.clear();
        if (library)
            FT_Done_FreeType(library);
    }
};

FontSystem& System() {
    static FontSystem system;
    return system;
}

bool ResolveFile(const TFont& font, std::string& file, int& index) {
    FontSystem& sys = System();
    std::string lower = Lower(font.Name());
    if (auto it = sys.registered.find(lower); it != sys.registered.end()) {
        file = it->second;
        index = 0;
        return true;
    }
    TFontRequest request{font.Name(), font.Style().Contains(fsBold),
                         font.Style().Contains(fsItalic)};
    if (auto alias = Aliases().find(lower); alias != Aliases().end())
        request.Family = alias->second;
    TFontMatch match = sys.files.Resolve(request);
    file = match.File;
    index = match.Index;
    return !file.empty();
}

constexpr int kMinSpanPixels = 6;

void BuildSpans(TGlyph& glyph) {
    for (int y = 0; y < glyph.Height; ++y) {
        const uint8_t* row = glyph.Coverage.data() + size_t(y) * size_t(glyph.Width);
        int x0 = 0, x1 = glyph.Width;
        while (x0 < x1 && row[x0] == 0)
            ++x0;
        while (x1 > x0 && row[x1 - 1] == 0)
            --x1;
        if (x1 == x0)
            continue;
        // Blends of fewer than six pixels (16 bytes) take a slow byte loop; blank columns
        // added back around a short run leave their pixels as they are.
        while (x1 - x0 < kMinSpanPixels && (x0 > 0 || x1 < glyph.Width)) {
            if (x1 < glyph.Width)
                ++x1;
            if (x1 - x0 < kMinSpanPixels && x0 > 0)
                --x0;
        }
        glyph.Spans.push_back({y, x0, x1 - x0, glyph.SpanCoverage.size()});
        // One resize a row rather than an insert a pixel: a glyph of the largest cell has
        // millions of them.
        const size_t at = glyph.SpanCoverage.size();
        glyph.SpanCoverage.resize(at + size_t(x1 - x0) * 3);
        uint8_t* out = glyph.SpanCoverage.data() + at;
        for (int x = x0; x < x1; ++x, out += 3)
            out[0] = out[1] = out[2] = row[x];
    }
}

} // namespace

struct TFontFace::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face)
            FT_Done_Face(face);
    }
};

TFontFace::~TFontFace() = default;

unsigned TFontFace::Generation() {
    return System().generation;
}

TFontFace* TFontFace::Find(const TFont& font) {
    FontSystem& sys = System();
    std::string key = Lower(font.Name()) + "|" + std::to_string(font.Height()) + "|" +
                      std::to_string(font.Style().Contains(fsBold)) +
                      std::to_string(font.Style().Contains(fsItalic));
    if (auto it = sys.faces.find(key); it != sys.faces.end())
        return it->second.get();
    auto face = std::make_unique<TFontFace>();
    std::string file;
    int index = 0;
    if (!sys.library || !ResolveFile(font, file, index) || !face->Open(file, index, font))
        face.reset();
    TFontFace* result = face.get();
    sys.faces[key] = std::move(face);
    return result;
}

bool TFontFace::Open(const std::string& file, int index, const TFont& font) {
    m_impl = std::make_unique<Impl>();
    if (FT_New_Face(System().library, file.c_str(), index, &m_impl->face) != 0) {
        m_impl->face = nullptr;
        return false;
    }
    FT_Face face = m_impl->face;
    m_fileName = file;
    // Glyphs of a cell taller than any screen cost time and memory for nothing: a font of
    // absurd height (a hostile form stream) is drawn at the largest sensible one.
    int height = font.Height() == 0 ? kDefaultCellHeight
                                    : std::clamp(font.Height(), -kMaxCellHeight, kMaxCellHeight);
    m_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    m_weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    if (!FT_IS_SCALABLE(face)) {
        if (face->num_fixed_sizes < 1)
            return false;
        // The strike whose height comes closest to the one asked for.
        int want = std::abs(height), best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (std::abs(face->available_sizes[i].height - want) <
                std::abs(face->available_sizes[best].height - want))
                best = i;
        if (FT_Select_Size(face, best) != 0)
            return false;
        const FT_Size_Metrics& m = face->size->metrics;
        m_ascent = int((m.ascender + 32) >> 6);
        m_descent = int((-m.descender + 32) >> 6);
        m_ppem = face->available_sizes[best].y_ppem / 64.0;
        m_internalLeading = std::max(0, m_ascent + m_descent - Round(m_ppem));
        m_maxCharWidth = int((m.max_advance + 32) >> 6);
        m_aveCharWidth = Glyph(U'x').Advance;
        return true;
    }
    m_hasOutline = true;
    m_unitsPerEm = face->units_per_EM;
    double winAscent = face->ascender, winDescent = -face->descender;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
        if (os2->usWeightClass > 0)
            m_weight = os2->usWeightClass;
    }
    if (winAscent + winDescent <= 0)
        winAscent = m_unitsPerEm;
    m_ppem = height < 0 ? -double(height) : height * m_unitsPerEm / (winAscent + winDescent);
    if (FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(1, std::lround(m_ppem * 64)), 72, 72) != 0)
        return false;
    double scale = m_ppem / m_unitsPerEm;
    m_ascent = Round(winAscent * scale);
    m_descent = Round(winDescent * scale);
    m_internalLeading = m_ascent + m_descent - Round(m_ppem);
    double hheaSpan = face->ascender - face->descender;
    m_externalLeading =
        std::max(0, Round((face->height - hheaSpan - (winAscent + winDescent - hheaSpan)) * scale));
    m_macAscent = Round(face->ascender * scale);
    m_macDescent = Round(face->descender * scale);
    m_macLineGap = Round((face->height - hheaSpan) * scale);
    m_maxCharWidth = Round(face->max_advance_width * scale);
    m_aveCharWidth =
        os2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scale) : Glyph(U'x').Advance;
    m_underlinePosition = std::max(1, Round(-face->underline_position * scale));
    m_underlineThickness = std::max(1, Round(face->underline_thickness * scale));
    return true;
}

const TGlyph& TFontFace::Glyph(char32_t ch) {
    if (ch < 128 && m_ascii[ch])
        return *m_ascii[ch];
    if (auto it = m_glyphs.find(ch); it != m_glyphs.end())
        return it->second;
    TGlyph& glyph = m_glyphs[ch];
    if (ch < 128)
        m_ascii[ch] = &glyph;
    FT_Face face = m_impl->face;
    ++m_renderCount;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Advance = int((slot->advance.x + 32) >> 6);
    glyph.Width = int(bm.width);
    glyph.Height = int(bm.rows);
    glyph.Coverage.assign(size_t(glyph.Width) * size_t(glyph.Height), 0);
    for (int y = 0; y < glyph.Height; ++y) {
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        uint8_t* out = glyph.Coverage.data() + size_t(y) * size_t(glyph.Width);
        for (int x = 0; x < glyph.Width; ++x) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = uint8_t(row[x] * 255 / std::max(1, bm.num_grays - 1));
        }
    }
    BuildSpans(glyph);
    return glyph;
}

void RegisterFontFile(const std::string& family, const std::string& path) {
    FontSystem& sys = System();
    sys.registered[Lower(family)] = path;
    sys.faces.clear();
    ++sys.generation;
}

void UnregisterFontFile(const std::string& family) {
    FontSystem& sys = System();
    sys.registered.erase(Lower(family));
    sys.faces.clear();
    ++sys.generation;
}

} // namespace kt
