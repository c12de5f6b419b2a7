// Glyphs kept across runs: a start whose kept glyphs hold draws without FreeType and gives the
// pixels FreeType gives; a changed font file or a damaged cache file is drawn from the file.
#include "kt/graphics/GlyphCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kt {
namespace {

namespace fs = std::filesystem;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// What one start of the probe printed. The defaults are those of a run that did not draw from the
// cache, so output that cannot be read is not mistaken for a hit.
struct Outcome {
    bool mapped = true; // a font file was mapped: FreeType drew
    int rendered = -1;
    std::string pixels;
};

class GlyphCacheRuns : public testing::Test {
protected:
    void SetUp() override {
        dir = (fs::temp_directory_path() / "kt-glyph-probe-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The probe as a program of its own; `cache` "0" draws with FreeType only.
    Outcome Start(const std::string& text, const std::string& font = "", const char* cache = "1") {
        // The text stands between single quotes for the shell and so must not contain one itself.
        // Without a font the argument is left out and the probe draws with DejaVu Sans. The cache
        // directory lasts for the whole test, which is how one start finds the glyphs of the one
        // before.
        std::string command = "env XDG_CACHE_HOME='" + dir + "/cache' KT_GLYPH_CACHE=" + cache +
                              " " + KT_GLYPH_PROBE + " '" + text + "'" +
                              (font.empty() ? "" : " '" + font + "'");
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            EXPECT_EQ(pclose(pipe), 0) << command;
        }
        Outcome run;
        int mapped = 1;
        // One byte more than the 63 characters sscanf may store, for the ending NUL.
        char pixels[64] = {};
        // The spaces in the format also match the newlines between the probe's three lines.
        EXPECT_EQ(std::sscanf(out.c_str(), "mapped %d rendered %d pixels %63s", &mapped,
                              &run.rendered, pixels),
                  3)
            << out;
        run.mapped = mapped != 0;
        run.pixels = pixels;
        return run;
    }
    std::string CacheFile() const { return dir + "/cache/ktrotaryswitch/glyphs-glyph_probe"; }

    std::string dir;
};

TEST_F(GlyphCacheRuns, ASecondStartDrawsTheSamePixelsWithoutFreeType) {
    const std::string text = "Ag 0123 Wy.,;";
    // The reference: the same text with the cache switched off, so every pixel comes from
    // FreeType.
    const Outcome freetype = Start(text, "", "0");
    const Outcome first = Start(text);
    EXPECT_TRUE(first.mapped);
    EXPECT_GT(first.rendered, 0);
    ASSERT_TRUE(fs::exists(CacheFile()));
    // Taken between the two starts, to show below that a start which adds no glyph leaves the file
    // alone.
    const auto written = fs::last_write_time(CacheFile());

    const Outcome second = Start(text);
    EXPECT_FALSE(second.mapped);
    EXPECT_EQ(second.rendered, 0);
    EXPECT_EQ(second.pixels, freetype.pixels);
    EXPECT_EQ(first.pixels, freetype.pixels);
    EXPECT_EQ(fs::last_write_time(CacheFile()), written) << "unchanged glyphs are not written";

    // A character not kept opens the font file; the rest still comes from the cache.
    const Outcome more = Start(text + "Q");
    EXPECT_TRUE(more.mapped);
    // Here kept glyphs and newly rendered ones stand in one picture, which must not differ from
    // one made by FreeType alone.
    EXPECT_EQ(more.pixels, Start(text + "Q", "", "0").pixels);
    EXPECT_FALSE(Start(text + "Q").mapped);
}

TEST_F(GlyphCacheRuns, AChangedFontFileIsDrawnFromTheFile) {
    const std::string font = dir + "/probe.ttf";
    // A copy in the test's directory, which can be replaced without touching the installed font.
    fs::copy_file(kDejaVu, font);
    const std::string text = "Rotary 42";
    Start(text, font);
    // Shows that the kept glyphs are used before the font changes; otherwise the mapped file below
    // would prove nothing.
    ASSERT_FALSE(Start(text, font).mapped);
    // Another font under the same name, as an upgrade that replaces the file.
    fs::copy_file(kLiberation, font, fs::copy_options::overwrite_existing);
    const Outcome changed = Start(text, font);
    // The path is the same as before, so the cache has to recognise the file by more than its
    // name.
    EXPECT_TRUE(changed.mapped);
    EXPECT_EQ(changed.pixels, Start(text, font, "0").pixels);
    const Outcome again = Start(text, font);
    // The new font's glyphs have been kept in place of the old ones.
    EXPECT_FALSE(again.mapped);
    EXPECT_EQ(again.pixels, changed.pixels);
}

TEST_F(GlyphCacheRuns, ADamagedCacheIsIgnoredAndMadeAgain) {
    const std::string text = "Switch 7";
    const Outcome freetype = Start(text, "", "0");
    Start(text);
    std::string good;
    {
        std::ifstream in(CacheFile(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 200u);
    std::string flipped = good;
    // Flips one bit in the middle. The length and the beginning stay right, so only a check of the
    // contents can notice it.
    flipped[good.size() / 2] ^= 0x40;
    // "ktglyph9" takes the place of the first eight bytes and leaves the rest as it was.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 3)},
        {"a byte changed", flipped},
        {"another format", "ktglyph9" + good.substr(8)},
        {"bytes after it", good + "x"},
        {"not a cache", std::string(4096, '\xff')},
    };
    for (const auto& c : cases) {
        std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << c.bytes;
        const Outcome run = Start(text);
        EXPECT_TRUE(run.mapped) << c.what;
        EXPECT_EQ(run.pixels, freetype.pixels) << c.what;
        // The start before this one wrote a good file over the damaged one, so no font file is
        // opened now.
        EXPECT_FALSE(Start(text).mapped) << c.what << ": made again";
    }
}

TEST(GlyphCacheFormat, ReadsBackWhatItWritesAndRefusesWhatBreaksItsBounds) {
    TGlyphCache cache;
    cache.Renderer = "r";
    TCachedFace face;
    face.File = "/f.ttf";
    face.Identity = {1, 2, 3, 4, 5};
    face.Height = -13;
    face.Ascent = 12;
    face.Ppem = 13;
    // A bitmap 2 wide and 3 high, so 6 bytes of coverage. The glyph after it has no bitmap at all.
    face.Glyphs.push_back({U'A', true, 8, 0, 9, 2, 3, {1, 2, 3, 4, 5, 6}});
    face.Glyphs.push_back({U'B', false, 7, 0, 0, 0, 0, {}});
    cache.Faces.push_back(face);
    const std::optional<std::string> bytes = FormatGlyphCache(cache);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ParseGlyphCache(*bytes), cache);

    // Each change breaks one rule in a copy of the cache that was just written successfully.
    // Setting the first glyph's width to 3, for example, calls for 9 bytes where there are 6, and
    // 0x110000 is one past the last Unicode code point.
    const struct {
        const char* what;
        void (*change)(TGlyphCache&);
    } refused[] = {
        {"glyphs out of order",
         [](TGlyphCache& c) { std::swap(c.Faces[0].Glyphs[0], c.Faces[0].Glyphs[1]); }},
        {"a bitmap of the wrong size", [](TGlyphCache& c) { c.Faces[0].Glyphs[0].Width = 3; }},
        {"a bitmap too wide",
         [](TGlyphCache& c) { c.Faces[0].Glyphs[0].Width = TGlyphCache::MaxSide + 1; }},
        {"not a character", [](TGlyphCache& c) { c.Faces[0].Glyphs[1].Char = 0x110000; }},
        {"no ppem", [](TGlyphCache& c) { c.Faces[0].Ppem = std::nan(""); }},
        {"the same face twice", [](TGlyphCache& c) { c.Faces.push_back(c.Faces[0]); }},
        {"too many faces",
         [](TGlyphCache& c) {
             for (size_t i = 0; i <= TGlyphCache::MaxFaces; ++i) {
                 c.Faces.push_back(c.Faces[0]);
                 // Gives each added face a height of its own, from 0 up, so that the number of
                 // faces is at fault and not a repeated face.
                 c.Faces.back().Height = int(i);
             }
         }},
        {"too many bytes",
         [](TGlyphCache& c) {
             // Three bitmaps of 512 by 512 make 786,432 bytes. The characters a, b and c follow A
             // and B in order, so only the total breaks a rule.
             for (int i = 0; i < 3; ++i) {
                 TCachedGlyph big{char32_t('a' + i), true, 1, 0, 0, 512, 512, {}};
                 big.Coverage.assign(512 * 512, 7);
                 c.Faces[0].Glyphs.push_back(std::move(big));
             }
         }},
    };
    for (const auto& r : refused) {
        TGlyphCache changed = cache;
        r.change(changed);
        EXPECT_FALSE(FormatGlyphCache(changed)) << r.what;
    }
}

} // namespace
} // namespace kt
