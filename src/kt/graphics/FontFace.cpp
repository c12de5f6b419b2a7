#include "kt/graphics/FontFace.h"
#include "kt/graphics/CacheFile.h"
#include "kt/graphics/FontModules.h"
#include "kt/graphics/FontResolutionCache.h"
#include "kt/graphics/FontconfigResolver.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_SYSTEM_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace kt {

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxCellHeight = 2048;

// The cache's bound, and what a trim brings it down to so that trims are rare. A glyph of the
// largest height takes up to about 16 MB, so the cache stays under 64 MB with the one glyph
// just made.
constexpr size_t kCacheBound = size_t(64) << 20;
constexpr size_t kCacheLimit = size_t(40) << 20;
constexpr size_t kCacheLowWater = size_t(28) << 20;
// What a face costs besides FreeType's memory and its glyphs: the object, its key, the node.
constexpr size_t kFaceOverhead = sizeof(TFontFace) + 160;

// The glyph bytes and FreeType bytes live now, and the clock of uses.
size_t g_glyphBytes = 0;
size_t g_freetypeBytes = 0;
// What the library and its modules take, made once and dropped by no trim: not the cache's.
size_t g_libraryBytes = 0;
uint64_t g_clock = 0;
bool g_systemGone = false;

// FreeType's memory, counted: each block carries its size before it.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

void* FtAlloc(FT_Memory, long size) {
    auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size_t(size)));
    if (!block)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size_t(size);
    g_freetypeBytes += size_t(size);
    return block + kBlockHeader;
}

void FtFree(FT_Memory, void* p) {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kBlockHeader;
    g_freetypeBytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void* FtRealloc(FT_Memory memory, long, long size, void* p) {
    if (!p)
        return FtAlloc(memory, size);
    auto* block = static_cast<unsigned char*>(p) - kBlockHeader;
    const size_t old = *reinterpret_cast<size_t*>(block);
    auto* grown = static_cast<unsigned char*>(std::realloc(block, kBlockHeader + size_t(size)));
    if (!grown)
        return nullptr;
    *reinterpret_cast<size_t*>(grown) = size_t(size);
    g_freetypeBytes = g_freetypeBytes - old + size_t(size);
    return grown + kBlockHeader;
}

FT_MemoryRec_ g_freetypeMemory{nullptr, FtAlloc, FtFree, FtRealloc};

// The height a face is opened at: what TFont::Height asks for, within the drawable range.
int RasterHeight(const TFont& font) {
    return font.Height() == 0 ? kDefaultCellHeight
                              : std::clamp(font.Height(), -kMaxCellHeight, kMaxCellHeight);
}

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

// A font file opened once however many sizes of it are drawn: each TFontFace has a size of
// its own on it.
struct OpenFile {
    FT_Face face = nullptr;
    std::optional<TFileIdentity> identity;
    ~OpenFile() {
        if (face)
            FT_Done_Face(face);
    }
};

// Library handles and caches; the faces go before the library that made them.
struct FontSystem {
    FT_Library library = nullptr;
    TFontconfigResolver fontconfig;
    TFontResolutionCache files{TFontResolutionCache::DefaultDirectory(), fontconfig};
    std::map<std::string, std::string> registered;                     // lower-case family -> file
    std::unordered_map<std::string, std::shared_ptr<TFontFace>> faces; // null: no font file
    std::unordered_set<TFontFace*> live; // every open face, in the cache or held elsewhere
    // The files the open faces share, by file and index; a file closes with its last face.
    std::map<std::pair<std::string, int>, std::weak_ptr<OpenFile>> opened;
    unsigned generation = 1;
    bool allModules = false;
    bool libraryTried = false;

    // Made on first use: a frame drawn from kept glyphs needs none.
    FT_Library Library() {
        if (!std::exchange(libraryTried, true)) {
            const size_t before = g_freetypeBytes;
            if (FT_New_Library(&g_freetypeMemory, &library) != 0)
                library = nullptr;
            else
                allModules = AddFirstFontModules(library);
            g_libraryBytes += g_freetypeBytes - before;
        }
        return library;
    }
    ~FontSystem();
};

FontSystem& System() {
    static FontSystem system;
    return system;
}

// What decides the pixels besides the font file: FreeType's version and how glyphs are loaded
// (Render, Advance).
std::string RendererKey(int major, int minor, int patch) {
    return "freetype " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(patch) + " load-default render-normal coverage-255 1";
}

// The key for the FreeType this was built with, compared before the first frame without
// starting FreeType; a shared library may be another, which RunningRendererKey finds after it.
std::string BuiltRendererKey() {
    return RendererKey(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH);
}

std::string RunningRendererKey() {
    FT_Library library = System().library;
    FT_Library own = nullptr;
    if (!library && FT_New_Library(&g_freetypeMemory, &own) == 0)
        library = own;
    FT_Int major = 0, minor = 0, patch = 0;
    if (library)
        FT_Library_Version(library, &major, &minor, &patch);
    if (own)
        FT_Done_Library(own);
    return RendererKey(major, minor, patch);
}

size_t CacheBytesNow() {
    return g_glyphBytes + g_freetypeBytes - g_libraryBytes + System().faces.size() * kFaceOverhead;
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

// The columns of row y that a span covers; false where the row is blank.
bool SpanOfRow(const TGlyph& glyph, int y, int& x0, int& x1) {
    const uint8_t* row = glyph.Coverage.data() + size_t(y) * size_t(glyph.Width);
    x0 = 0;
    x1 = glyph.Width;
    while (x0 < x1 && row[x0] == 0)
        ++x0;
    while (x1 > x0 && row[x1 - 1] == 0)
        --x1;
    if (x1 == x0)
        return false;
    // Blends of fewer than six pixels (16 bytes) take a slow byte loop; blank columns added
    // back around a short run leave their pixels as they are.
    while (x1 - x0 < kMinSpanPixels && (x0 > 0 || x1 < glyph.Width)) {
        if (x1 < glyph.Width)
            ++x1;
        if (x1 - x0 < kMinSpanPixels && x0 > 0)
            --x0;
    }
    return true;
}

void BuildSpans(TGlyph& glyph) {
    // Measured first, so that both vectors are made once at their size: a start-up builds
    // every glyph it draws, and a glyph of the largest cell has millions of pixels.
    size_t spans = 0, bytes = 0;
    int x0 = 0, x1 = 0;
    for (int y = 0; y < glyph.Height; ++y)
        if (SpanOfRow(glyph, y, x0, x1)) {
            ++spans;
            bytes += size_t(x1 - x0) * 3;
        }
    glyph.Spans = {};
    glyph.Spans.reserve(spans);
    glyph.SpanCoverage = std::vector<uint8_t>(bytes);
    uint8_t* out = glyph.SpanCoverage.data();
    for (int y = 0; y < glyph.Height; ++y) {
        if (!SpanOfRow(glyph, y, x0, x1))
            continue;
        glyph.Spans.push_back({y, x0, x1 - x0, size_t(out - glyph.SpanCoverage.data())});
        const uint8_t* row = glyph.Coverage.data() + size_t(y) * size_t(glyph.Width);
        for (int x = x0; x < x1; ++x, out += 3)
            out[0] = out[1] = out[2] = row[x];
    }
}

} // namespace

struct TFontFace::Impl {
    std::shared_ptr<OpenFile> file;
    FT_Face face = nullptr; // file's
    FT_Size size = nullptr; // this face's, on it
    int index = 0, height = 0;
    std::optional<TFileIdentity> identity; // of the file when it was read
    bool openLater = false;                // adopted: FreeType opens the file on the first miss
    ~Impl() {
        if (size)
            FT_Done_Size(size);
    }
};

// Drops what was used least recently until the cache is back under its low water mark; faces
// only while the cache alone holds them. `keepFace` and its glyph `keepGlyph` (when given) are
// what the caller is about to use.
struct FontCache {
    static void Close(TFontFace& face) { face.m_impl.reset(); }

    static void Trim(const TFontFace* keepFace, const TGlyph* keepGlyph) {
        if (CacheBytesNow() <= kCacheLimit)
            return;
        FontSystem& sys = System();
        struct Candidate {
            uint64_t used;
            TFontFace* face;
            const std::string* key; // set: the whole face
            char32_t ch;
        };
        std::vector<Candidate> candidates;
        for (auto& [key, face] : sys.faces) {
            if (!face) {
                candidates.push_back({0, nullptr, &key, 0});
                continue;
            }
            uint64_t used = face->m_used;
            for (auto& [ch, entry] : face->m_glyphs) {
                used = std::max(used, entry.Used);
                if (&entry.Glyph != keepGlyph)
                    candidates.push_back({entry.Used, face.get(), nullptr, ch});
            }
            if (face.get() != keepFace && face.use_count() == 1)
                candidates.push_back({used, face.get(), &key, 0});
        }
        // A face sorts after its own glyphs: they go first, then the face if still needed.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.used != b.used ? a.used < b.used : (a.key == nullptr) > (b.key == nullptr);
        });
        std::unordered_set<TFontFace*> dropped;
        for (const Candidate& c : candidates) {
            if (CacheBytesNow() <= kCacheLowWater)
                break;
            if (c.face && dropped.count(c.face))
                continue;
            if (c.key) {
                if (c.face)
                    dropped.insert(c.face);
                sys.faces.erase(*c.key);
            } else {
                c.face->DropGlyph(c.ch);
            }
        }
    }
};

// The glyphs kept from the last run, until their faces take them, and what this run drew, kept
// for the next after its first frame.
struct GlyphStore {
    struct State {
        bool wanted = false;
        bool loaded = false;
        bool saved = false;
        std::string directory, path;
        std::vector<TCachedFace> faces; // as read (File empty: its file changed)
        std::optional<size_t> readHash; // of the file as read
        std::vector<std::pair<std::string, TFileIdentity>> served;
    };
    static State& Get() {
        static State state;
        return state;
    }

    static void Load() {
        State& st = Get();
        if (!st.wanted || std::exchange(st.loaded, true))
            return;
        if (const char* off = std::getenv("KT_GLYPH_CACHE"); off && std::string(off) == "0")
            return;
        st.directory = TFontResolutionCache::DefaultDirectory();
        const std::string program = System().fontconfig.Program();
        if (st.directory.empty() || program.empty())
            return;
        st.path = st.directory + "/glyphs-" + program;
        std::optional<std::string> bytes = ReadCacheFile(st.path, TGlyphCache::MaxBytes);
        if (!bytes)
            return;
        st.readHash = std::hash<std::string>{}(*bytes);
        std::optional<TGlyphCache> cache = ParseGlyphCache(*bytes);
        if (cache && cache->Renderer == BuiltRendererKey())
            st.faces = std::move(cache->Faces);
    }

    static std::optional<TCachedFace> Take(const std::string& file, int index, int height) {
        Load();
        for (TCachedFace& kept : Get().faces) {
            if (kept.File.empty() || kept.File != file || kept.Index != index ||
                kept.Height != height)
                continue;
            // Copied: fonts of other names or styles may come to the same file and height.
            if (IdentifyFile(file) == kept.Identity) {
                Get().served.emplace_back(file, kept.Identity);
                return kept;
            }
            kept.File.clear();
            return std::nullopt;
        }
        return std::nullopt;
    }

    // After the first frame: true when a file whose kept glyphs it drew changed since. Else
    // what the open faces hold is kept for the next run, if it differs from what was read.
    static bool CheckAndSave() {
        State& st = Get();
        if (!st.wanted || std::exchange(st.saved, true))
            return false;
        st.faces.clear();
        st.faces.shrink_to_fit();
        if (st.path.empty())
            return false;
        const std::string renderer = RunningRendererKey();
        if (!st.served.empty() && renderer != BuiltRendererKey())
            return true;
        for (const auto& [file, identity] : st.served)
            if (IdentifyFile(file) != identity)
                return true;
        std::optional<std::string> bytes = FormatGlyphCache(Collect(renderer));
        if (bytes && std::hash<std::string>{}(*bytes) != st.readHash)
            WriteCacheFile(st.directory, st.path, *bytes);
        return false;
    }

    static TGlyphCache Collect(const std::string& renderer) {
        TGlyphCache cache;
        cache.Renderer = renderer;
        std::map<std::tuple<std::string, int, int>, const TFontFace*> faces;
        for (const auto& [key, face] : System().faces)
            if (face && face->m_impl && face->m_impl->identity && !face->m_fileName.empty())
                faces.emplace(
                    std::tuple(face->m_fileName, face->m_impl->index, face->m_impl->height),
                    face.get());
        // The bound is kept here so that a run with too much text still keeps what fits.
        size_t bytes = TGlyphCache::Magic.size() + 4 + cache.Renderer.size() + 4 + 8;
        for (const auto& [key, face] : faces) {
            const size_t header = 4 + face->m_fileName.size() + 5 * 8 + 2 * 4 + 16 * 4 + 8 + 4;
            if (cache.Faces.size() == TGlyphCache::MaxFaces ||
                bytes + header > TGlyphCache::MaxBytes)
                break;
            bytes += header;
            TCachedFace& c = cache.Faces.emplace_back();
            c.File = face->m_fileName;
            c.Identity = *face->m_impl->identity;
            c.Index = face->m_impl->index;
            c.Height = face->m_impl->height;
            c.Ascent = face->m_ascent;
            c.Descent = face->m_descent;
            c.InternalLeading = face->m_internalLeading;
            c.ExternalLeading = face->m_externalLeading;
            c.AveCharWidth = face->m_aveCharWidth;
            c.MaxCharWidth = face->m_maxCharWidth;
            c.Weight = face->m_weight;
            c.Italic = face->m_italic;
            c.HasOutline = face->m_hasOutline;
            c.MacAscent = face->m_macAscent;
            c.MacDescent = face->m_macDescent;
            c.MacLineGap = face->m_macLineGap;
            c.UnitsPerEm = int(face->m_unitsPerEm);
            c.UnderlinePosition = face->m_underlinePosition;
            c.UnderlineThickness = face->m_underlineThickness;
            c.Ppem = face->m_ppem;
            std::vector<char32_t> chars;
            for (const auto& [ch, entry] : face->m_glyphs)
                chars.push_back(ch);
            std::sort(chars.begin(), chars.end());
            for (char32_t ch : chars) {
                const TFontFace::Entry& entry = face->m_glyphs.at(ch);
                const TGlyph& g = entry.Glyph;
                if (c.Glyphs.size() == TGlyphCache::MaxGlyphs)
                    break;
                if (std::abs(g.Advance) > TGlyphCache::MaxMetric ||
                    std::abs(g.Left) > TGlyphCache::MaxMetric ||
                    std::abs(g.Top) > TGlyphCache::MaxMetric)
                    continue;
                TCachedGlyph kept;
                kept.Char = ch;
                kept.Advance = g.Advance;
                // A bitmap too large to keep is rendered again; its advance is kept.
                kept.Rendered = entry.Rendered && g.Width <= TGlyphCache::MaxSide &&
                                g.Height <= TGlyphCache::MaxSide;
                const size_t size =
                    9 + (kept.Rendered ? 16 + size_t(g.Width) * size_t(g.Height) : 0);
                if (bytes + size > TGlyphCache::MaxBytes)
                    return cache;
                bytes += size;
                if (kept.Rendered) {
                    kept.Left = g.Left;
                    kept.Top = g.Top;
                    kept.Width = g.Width;
                    kept.Height = g.Height;
                    kept.Coverage = g.Coverage;
                }
                c.Glyphs.push_back(std::move(kept));
            }
        }
        return cache;
    }
};

FontSystem::~FontSystem() {
    faces.clear();
    // Faces still held (by canvases that outlive this) let go of FreeType before it goes.
    for (TFontFace* face : live)
        FontCache::Close(*face);
    g_systemGone = true;
    if (library)
        FT_Done_Library(library);
}

TFontFace::~TFontFace() {
    g_glyphBytes -= m_glyphBytes;
    if (!g_systemGone)
        System().live.erase(this);
}

unsigned TFontFace::Generation() {
    return System().generation;
}

size_t TFontFace::CacheBytes() {
    return CacheBytesNow();
}

size_t TFontFace::CacheLimit() {
    return kCacheBound;
}

TFontFace* TFontFace::Find(const TFont& font) {
    FontSystem& sys = System();
    const int height = RasterHeight(font);
    std::string key = Lower(font.Name()) + "|" + std::to_string(height) + "|" +
                      std::to_string(font.Style().Contains(fsBold)) +
                      std::to_string(font.Style().Contains(fsItalic));
    if (auto it = sys.faces.find(key); it != sys.faces.end()) {
        if (it->second)
            it->second->m_used = ++g_clock;
        return it->second.get();
    }
    auto face = std::make_shared<TFontFace>();
    sys.live.insert(face.get());
    std::string file;
    int index = 0;
    if (!ResolveFile(font, file, index))
        face.reset();
    else if (std::optional<TCachedFace> cached = GlyphStore::Take(file, index, height))
        face->Adopt(std::move(*cached));
    else if (!sys.Library() || !face->Open(file, index, height))
        face.reset();
    TFontFace* result = face.get();
    if (face)
        face->m_used = ++g_clock;
    sys.faces.emplace(std::move(key), std::move(face));
    FontCache::Trim(result, nullptr);
    return result;
}

bool TFontFace::Open(const std::string& file, int index, int height) {
    m_impl = std::make_unique<Impl>();
    m_impl->index = index;
    m_impl->height = height;
    FontSystem& sys = System();
    m_impl->file = [&]() -> std::shared_ptr<OpenFile> {
        auto it = sys.opened.find({file, index});
        return it != sys.opened.end() ? it->second.lock() : nullptr;
    }();
    if (!m_impl->file) {
        std::erase_if(sys.opened, [](const auto& entry) { return entry.second.expired(); });
        auto opened = std::make_shared<OpenFile>();
        // Before it is read: a file changed meanwhile shows as changed next time.
        opened->identity = IdentifyFile(file);
        FT_Error error = FT_New_Face(sys.library, file.c_str(), index, &opened->face);
        if (error != 0 && !sys.allModules) {
            // A kind of font file the first modules do not read.
            const size_t before = g_freetypeBytes;
            AddAllFontModules(sys.library);
            g_libraryBytes += g_freetypeBytes - before;
            sys.allModules = true;
            error = FT_New_Face(sys.library, file.c_str(), index, &opened->face);
        }
        if (error != 0) {
            opened->face = nullptr;
            return false;
        }
        sys.opened[{file, index}] = opened;
        m_impl->file = std::move(opened);
    }
    FT_Face face = m_impl->face = m_impl->file->face;
    m_impl->identity = m_impl->file->identity;
    if (FT_New_Size(face, &m_impl->size) != 0 || FT_Activate_Size(m_impl->size) != 0)
        return false;
    m_fileName = file;
    // Glyphs of a cell taller than any screen cost time and memory for nothing: a font of
    // absurd height (a hostile form stream) is drawn at the largest sensible one (RasterHeight).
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
        m_aveCharWidth = Advance(U'x');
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
        os2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scale) : Advance(U'x');
    m_underlinePosition = std::max(1, Round(-face->underline_position * scale));
    m_underlineThickness = std::max(1, Round(face->underline_thickness * scale));
    return true;
}

namespace {
// What an entry holding only an advance costs: itself and its node.
constexpr size_t kEntryOverhead = 32;
} // namespace

void TFontFace::SetEntryBytes(Entry& entry, size_t bytes) {
    m_glyphBytes = m_glyphBytes - entry.Bytes + bytes;
    g_glyphBytes = g_glyphBytes - entry.Bytes + bytes;
    entry.Bytes = bytes;
}

void TFontFace::DropGlyph(char32_t ch) {
    auto it = m_glyphs.find(ch);
    if (it == m_glyphs.end())
        return;
    Entry& entry = it->second;
    if (entry.Rendered) {
        // The bitmap goes; the advance stays, so measuring text renders nothing again.
        const int advance = entry.Glyph.Advance;
        entry.Glyph = TGlyph{};
        entry.Glyph.Advance = advance;
        entry.Rendered = false;
        SetEntryBytes(entry, sizeof(Entry) + kEntryOverhead);
        return;
    }
    SetEntryBytes(entry, 0);
    if (ch < 128)
        m_ascii[ch] = nullptr;
    m_glyphs.erase(it);
}

void TFontFace::Adopt(TCachedFace&& c) {
    m_impl = std::make_unique<Impl>();
    m_impl->openLater = true;
    m_impl->index = c.Index;
    m_impl->height = c.Height;
    m_impl->identity = c.Identity;
    m_fileName = std::move(c.File);
    m_ascent = c.Ascent;
    m_descent = c.Descent;
    m_internalLeading = c.InternalLeading;
    m_externalLeading = c.ExternalLeading;
    m_aveCharWidth = c.AveCharWidth;
    m_maxCharWidth = c.MaxCharWidth;
    m_weight = c.Weight;
    m_italic = c.Italic != 0;
    m_hasOutline = c.HasOutline != 0;
    m_macAscent = c.MacAscent;
    m_macDescent = c.MacDescent;
    m_macLineGap = c.MacLineGap;
    m_unitsPerEm = unsigned(std::max(0, c.UnitsPerEm));
    m_ppem = c.Ppem;
    m_underlinePosition = c.UnderlinePosition;
    m_underlineThickness = c.UnderlineThickness;
    for (TCachedGlyph& kept : c.Glyphs) {
        Entry& entry = EntryFor(kept.Char);
        TGlyph& glyph = entry.Glyph;
        glyph.Advance = kept.Advance;
        if (!kept.Rendered)
            continue;
        glyph.Left = kept.Left;
        glyph.Top = kept.Top;
        glyph.Width = kept.Width;
        glyph.Height = kept.Height;
        glyph.Coverage = std::move(kept.Coverage);
        BuildSpans(glyph);
        entry.Rendered = true;
        SetEntryBytes(entry, sizeof(Entry) + kEntryOverhead + glyph.Coverage.capacity() +
                                 glyph.Spans.capacity() * sizeof(TGlyph::Span) +
                                 glyph.SpanCoverage.capacity());
    }
}

void TFontFace::OpenKeptFace() {
    // Before any entry is held: opening measures, and a measure may trim the cache.
    if (!m_impl || !std::exchange(m_impl->openLater, false))
        return;
    const int index = m_impl->index, height = m_impl->height;
    if (!System().Library() || !Open(m_fileName, index, height))
        m_impl.reset();
}

TFontFace::Entry& TFontFace::EntryFor(char32_t ch) {
    auto [it, made] = m_glyphs.try_emplace(ch);
    if (made) {
        if (ch < 128)
            m_ascii[ch] = &it->second;
        SetEntryBytes(it->second, sizeof(Entry) + kEntryOverhead);
    }
    return it->second;
}

bool TFontFace::Load(char32_t ch, int flags) {
    // The file's other faces may have made their own size the active one since.
    return m_impl && m_impl->face && FT_Activate_Size(m_impl->size) == 0 &&
           FT_Load_Char(m_impl->face, ch, flags) == 0;
}

int TFontFace::Advance(char32_t ch) {
    Entry* entry = ch < 128 ? m_ascii[ch] : nullptr;
    if (!entry) {
        auto it = m_glyphs.find(ch);
        entry = it != m_glyphs.end() ? &it->second : nullptr;
    }
    if (entry) {
        entry->Used = ++g_clock;
        return entry->Glyph.Advance;
    }
    OpenKeptFace();
    // The advance alone, without the cost of a bitmap: text is measured before it is drawn,
    // and much of what is measured is never drawn.
    Entry& made = EntryFor(ch);
    made.Used = ++g_clock;
    if (Load(ch, FT_LOAD_DEFAULT))
        made.Glyph.Advance = int((m_impl->face->glyph->advance.x + 32) >> 6);
    const int advance = made.Glyph.Advance;
    FontCache::Trim(this, &made.Glyph);
    return advance;
}

const TGlyph& TFontFace::Glyph(char32_t ch) {
    if (ch < 128 && m_ascii[ch] && m_ascii[ch]->Rendered) {
        m_ascii[ch]->Used = ++g_clock;
        return m_ascii[ch]->Glyph;
    }
    if (m_impl && m_impl->openLater) {
        auto kept = m_glyphs.find(ch);
        if (kept == m_glyphs.end() || !kept->second.Rendered)
            OpenKeptFace();
    }
    Entry& entry = EntryFor(ch);
    entry.Used = ++g_clock;
    TGlyph& glyph = entry.Glyph;
    if (entry.Rendered)
        return glyph;
    ++m_renderCount;
    glyph = TGlyph{};
    Render(ch, glyph);
    entry.Rendered = true;
    SetEntryBytes(entry, sizeof(Entry) + kEntryOverhead + glyph.Coverage.capacity() +
                             glyph.Spans.capacity() * sizeof(TGlyph::Span) +
                             glyph.SpanCoverage.capacity());
    FontCache::Trim(this, &glyph);
    return glyph;
}

void TFontFace::Render(char32_t ch, TGlyph& glyph) {
    if (!Load(ch, FT_LOAD_RENDER))
        return;
    FT_Face face = m_impl->face;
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
    BuildSpans(glyph); // makes its vectors at their size
    glyph.Coverage.shrink_to_fit();
}

namespace {
// Every cached face goes and the files are opened anew (one may have changed on disk); faces
// held elsewhere keep their file until they go.
void DropFaces() {
    FontSystem& sys = System();
    sys.faces.clear();
    sys.opened.clear();
    ++sys.generation;
}
} // namespace

void RegisterFontFile(const std::string& family, const std::string& path) {
    FontSystem& sys = System();
    sys.registered[Lower(family)] = path;
    DropFaces();
}

void UnregisterFontFile(const std::string& family) {
    FontSystem& sys = System();
    sys.registered.erase(Lower(family));
    DropFaces();
}

void DeferFontRecordCheck() {
    System().files.DeferCheck();
}

bool CheckFontRecord() {
    FontSystem& sys = System();
    const bool glyphsStale = GlyphStore::CheckAndSave();
    if (!sys.files.Check() && !glyphsStale)
        return false;
    DropFaces();
    return true;
}

void UseGlyphCache() {
    GlyphStore::Get().wanted = true;
}

} // namespace kt
