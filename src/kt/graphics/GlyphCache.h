#pragma once
// Rendered glyphs kept across runs, so that a program whose first frame draws the same text as
// last time draws it without opening a font file or starting FreeType.
//
// One file per program in the font record's directory, binary, little-endian:
//
//   "ktglyph1"  u32 length, the renderer's key (FreeType version, load flags)  u32 faces
//   per face:   u32 length, the font file; its identity (size, modification time in seconds and
//               nanoseconds, inode, device: 5 x i64); i32 face index; i32 raster height;
//               the metrics (16 x i32); f64 ppem; u32 glyphs
//   per glyph:  u32 character; u8 1 rendered / 0 advance only; i32 advance; when rendered
//               i32 left, top, width, height and width x height coverage bytes
//   u64 FNV-1a of everything before it
//
// Characters ascend within a face, faces ascend by (file, index, height). The file comes from
// outside: ParseGlyphCache checks every count, size and value and gives nothing for a file that
// is malformed in any way.
#include "kt/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct KT_API TFileIdentity {
    int64_t Size = 0;
    int64_t Seconds = 0;
    int64_t Nanoseconds = 0;
    int64_t Inode = 0;
    int64_t Device = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// What stat() says of a regular file `path`; nothing for anything else.
KT_API std::optional<TFileIdentity> IdentifyFile(const std::string& path);

struct KT_API TCachedGlyph {
    char32_t Char = 0;
    bool Rendered = false;
    int Advance = 0;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Coverage;
    friend bool operator==(const TCachedGlyph&, const TCachedGlyph&) = default;
};

struct KT_API TCachedFace {
    std::string File;
    TFileIdentity Identity;
    int Index = 0;
    int Height = 0;
    // TFontFace's cell and outline metrics, in its order.
    int Ascent = 0, Descent = 0, InternalLeading = 0, ExternalLeading = 0;
    int AveCharWidth = 0, MaxCharWidth = 0, Weight = 400, Italic = 0, HasOutline = 0;
    int MacAscent = 0, MacDescent = 0, MacLineGap = 0, UnitsPerEm = 0;
    int UnderlinePosition = 0, UnderlineThickness = 1, Reserved = 0;
    double Ppem = 0;
    std::vector<TCachedGlyph> Glyphs;
    friend bool operator==(const TCachedFace&, const TCachedFace&) = default;
};

struct KT_API TGlyphCache {
    static constexpr std::string_view Magic = "ktglyph1";
    // A first frame's text takes some tens of kilobytes; past this a run's glyphs are left out.
    static constexpr size_t MaxBytes = 512 << 10;
    static constexpr size_t MaxFaces = 64;
    static constexpr size_t MaxGlyphs = 4096; // per face
    static constexpr size_t MaxString = 4096;
    static constexpr int MaxSide = 1024; // of a glyph's bitmap
    static constexpr int MaxMetric = 1 << 20;

    std::string Renderer;
    std::vector<TCachedFace> Faces;
    friend bool operator==(const TGlyphCache&, const TGlyphCache&) = default;
};

// The file's bytes; nothing when they would exceed MaxBytes or break an order or bound.
KT_API std::optional<std::string> FormatGlyphCache(const TGlyphCache& cache);
KT_API std::optional<TGlyphCache> ParseGlyphCache(std::string_view bytes);
// The checksum that ends the file, of the bytes before it.
KT_API uint64_t GlyphCacheChecksum(std::string_view bytes);

} // namespace kt
