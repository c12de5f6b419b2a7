// The cache of faces and glyphs: bounded by bytes whatever fonts a program draws in, and never
// taking a face from under a canvas that draws with it.
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/FontFace.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace kt {
namespace {

const TFontStyles kStyles[] = {TFontStyles{}, TFontStyles{}.Include(fsBold),
                               TFontStyles{}.Include(fsItalic),
                               TFontStyles{}.Include(fsBold).Include(fsItalic)};

std::string Letters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += char(i < 26 ? 'A' + i : 'a' + (i - 26) % 26);
    return text;
}

TEST(FontCache, HugeGlyphsInEveryStyleStayUnderTheBound) {
    // As a hostile form's labels: letters at the largest height in four styles, once as asked
    // and once beyond the largest height, which is drawn as the largest and shares its face.
    TBitmap bitmap;
    bitmap.SetSize(64, 64);
    TCanvas& c = bitmap.Canvas();
    c.Font().SetName("Arial");
    size_t most = 0;
    for (const int height : {2048, 30000}) {
        for (const TFontStyles& style : kStyles) {
            c.Font().SetHeight(height);
            c.Font().SetStyle(style);
            c.TextOut(0, 0, Letters(16));
            most = std::max(most, TFontFace::CacheBytes());
        }
    }
    EXPECT_LE(most, TFontFace::CacheLimit());
    EXPECT_GT(most, TFontFace::CacheLimit() / 4); // the glyphs were big: the bound did the work
    c.Font().SetHeight(-30000);
    c.Font().SetStyle({});
    EXPECT_EQ(c.FontFace(), [&] {
        TFont font = c.Font();
        font.SetHeight(-2048);
        return TFontFace::Find(font);
    }());
}

TEST(FontCache, ManyHeightsAndManyCanvasesStayUnderTheBoundAndKeepTheFacesInUse) {
    // A canvas that goes on drawing keeps its face and draws the same after any churn.
    TBitmap kept;
    kept.SetSize(120, 60);
    TCanvas& k = kept.Canvas();
    k.Font().SetName("DejaVu Sans");
    k.Font().SetHeight(40);
    k.Brush().SetColor(clWhite);
    k.FillRect(Rect(0, 0, 120, 60));
    k.TextOut(0, 0, "Kept 123");
    TFontFace* face = k.FontFace();
    TBitmap before;
    before.Assign(kept);

    size_t most = 0;
    TBitmap bitmap;
    bitmap.SetSize(32, 32);
    TCanvas& c = bitmap.Canvas();
    for (const char* name : {"Arial", "DejaVu Sans", "Times New Roman"}) {
        c.Font().SetName(name);
        for (int height = 1; height <= 2048; height += 23) {
            c.Font().SetHeight(height % 2 ? height : -height);
            c.Font().SetStyle(kStyles[height % 4]);
            c.TextOut(0, 0, Letters(height > 200 ? 3 : 52));
            most = std::max(most, TFontFace::CacheBytes());
        }
    }
    EXPECT_LE(most, TFontFace::CacheLimit());

    EXPECT_EQ(k.FontFace(), face);
    k.FillRect(Rect(0, 0, 120, 60));
    k.TextOut(0, 0, "Kept 123");
    EXPECT_TRUE(testing_support::SamePixels(kept, before));
}

TEST(FontCache, AGlyphDroppedAndMadeAgainLooksTheSame) {
    TBitmap first, again;
    TFontFace* face = nullptr;
    int rendered = 0;
    for (TBitmap* b : {&first, &again}) {
        b->SetSize(300, 300);
        TCanvas& c = b->Canvas();
        c.Brush().SetColor(clWhite);
        c.FillRect(Rect(0, 0, 300, 300));
        c.Font().SetName("Arial");
        c.Font().SetHeight(-900);
        c.TextOut(0, -300, "Qg");
        face = c.FontFace();
        rendered = face->RenderCount();
        // Enough other big glyphs to push the two above out of the cache.
        TBitmap churn;
        churn.SetSize(8, 8);
        churn.Canvas().Font().SetName("Arial");
        churn.Canvas().Font().SetHeight(-1500);
        churn.Canvas().TextOut(0, 0, Letters(40));
    }
    EXPECT_EQ(rendered, 4); // Q and g, and once more after they were pushed out
    EXPECT_TRUE(testing_support::SamePixels(first, again));
}

TEST(FontCache, FacesOfOneFileShareItEachAtItsOwnSizeAndTheFileClosesWithTheLast) {
    // "Arial" and "Helvetica" are two faces of one file (Liberation Sans); each height is a
    // size of its own on it, whichever size was used last.
    UnregisterFontFile("no such family"); // nothing cached from before
    const size_t empty = TFontFace::CacheBytes();
    TFont font;
    font.SetName("Arial");
    font.SetHeight(20);
    TFontFace* small = TFontFace::Find(font);
    ASSERT_NE(small, nullptr);
    const size_t oneFace = TFontFace::CacheBytes();
    font.SetHeight(60);
    TFontFace* large = TFontFace::Find(font);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->FileName(), small->FileName());
    // The second face costs its size, not the file again.
    EXPECT_LT(TFontFace::CacheBytes() - oneFace, (oneFace - empty) / 4);

    const TGlyph wLarge = large->Glyph(U'W');
    const int qSmall = small->Advance(U'Q');
    const TGlyph wSmall = small->Glyph(U'W');
    font.SetName("Helvetica");
    font.SetHeight(20);
    TFontFace* alone = TFontFace::Find(font); // opened last: its size is the active one
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->FileName(), small->FileName());
    const TGlyph& w = alone->Glyph(U'W');
    EXPECT_EQ(wSmall.Height, w.Height);
    EXPECT_EQ(wSmall.Advance, w.Advance);
    EXPECT_EQ(wSmall.Coverage, w.Coverage);
    EXPECT_GT(wLarge.Height, 2 * w.Height);
    EXPECT_EQ(qSmall, alone->Glyph(U'Q').Advance);

    // Every face dropped: their sizes and the file they shared are given back.
    UnregisterFontFile("no such family");
    EXPECT_EQ(TFontFace::CacheBytes(), empty);
}

} // namespace
} // namespace kt
