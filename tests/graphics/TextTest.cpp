/*
 * Follows text on a canvas from the font's name to the pixels: the file that a name resolves to,
 * the heights and widths measured with it, and the place and background of what TextOut draws.
 * Metrics are read both from the canvas and through GDI calls on its handle, and the two have to
 * agree. Font name and height are set before measuring, since the results depend on them. The
 * exact numbers hold for the font files that the names resolve to.
 */
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/FontFace.h"
#include "kt/graphics/Gdi.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

namespace kt {
namespace {

const std::string kBitmapFont = std::string(KT_FIXTURES) + "/tiny-bitmap-font.bdf";

using namespace testing_support;

TEST(Text, FontNamesResolveToMetricCompatibleFaces) {
    const struct {
        const char* name;
        // Only a part of the file name, so the folder and the ending may differ.
        const char* file;
    } cases[] = {{"Arial", "LiberationSans"}, {"MS Sans Serif", "DejaVuSans"}};
    for (const auto& [name, file] : cases) {
        TFont font;
        font.SetName(name);
        TFontFace* face = TFontFace::Find(font);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_NE(face->FileName().find(file), std::string::npos) << face->FileName();
    }
}

TEST(Text, MsSansSerifAtEightPointsIsThirteenPixelsHigh) {
    // Forms store this text height; another one would rescale every control on them.
    TBitmap b;
    b.SetSize(1, 1);
    TCanvas& c = b.Canvas();
    c.Font().SetName("MS Sans Serif");
    // Eight points at 96 pixels per inch are 8 * 96 / 72 = 10.67, rounded to 11. The minus sign
    // makes it the character height, and the cell of 13 comes out larger.
    c.Font().SetHeight(-11);
    EXPECT_EQ(c.TextHeight("0"), 13);
}

TEST(Text, HeightSignChoosesCellOrCharacterHeight) {
    TBitmap b;
    b.SetSize(1, 1);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    TEXTMETRIC tm;
    c.Font().SetHeight(20); // cell height
    ASSERT_TRUE(GetTextMetricsA(c.Handle(), &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 20);
    EXPECT_EQ(tm.tmAscent, 16);
    c.Font().SetHeight(-20); // character height
    ASSERT_TRUE(GetTextMetricsA(c.Handle(), &tm));
    // The character height is the cell without its internal leading, so the cell itself may be
    // higher than 20.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_EQ(c.TextHeight("0"), tm.tmHeight);
    c.Font().SetSize(12);
    // 12 points * 96 / 72 = 16, negative because a size in points is a character height.
    EXPECT_EQ(c.Font().Height(), -16);
}

TEST(Text, OutlineMetricsGiveTheTypographicAscent) {
    TBitmap b;
    b.SetSize(1, 1);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(20);
    OUTLINETEXTMETRIC otm;
    EXPECT_EQ(GetOutlineTextMetricsA(c.Handle(), kOutlineTextMetricSize, &otm),
              kOutlineTextMetricSize);
    EXPECT_EQ(otm.otmMacAscent, 16);
    EXPECT_EQ(otm.otmTextMetrics.tmHeight, 20);
    // A buffer one byte too small gives 0 instead of a partly filled structure.
    EXPECT_EQ(GetOutlineTextMetricsA(c.Handle(), kOutlineTextMetricSize - 1, &otm), 0u);
}

TEST(Text, BitmapFontsHaveTextMetricsButNoOutlineMetrics) {
    RegisterFontFile("Tiny Bitmap", kBitmapFont);
    TBitmap b;
    b.SetSize(1, 1);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Tiny Bitmap");
    c.Font().SetHeight(8);
    TEXTMETRIC tm;
    OUTLINETEXTMETRIC otm;
    EXPECT_TRUE(GetTextMetricsA(c.Handle(), &tm));
    EXPECT_EQ(tm.tmAscent, 6);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(GetOutlineTextMetricsA(c.Handle(), kOutlineTextMetricSize, &otm), 0u);
    EXPECT_EQ(c.TextWidth("00"), 12);
    // Takes the name back so that later tests don't find it registered.
    UnregisterFontFile("Tiny Bitmap");
}

TEST(Text, BaselineAlignmentPutsTheBaselineAtY) {
    TBitmap top, base;
    for (TBitmap* b : {&top, &base}) {
        Clear(*b, 30, 30, clBlack);
        b->Canvas().Font().SetName("Arial");
        b->Canvas().Font().SetHeight(20);
        b->Canvas().Font().SetColor(clWhite);
        b->Canvas().Brush().SetStyle(bsClear);
    }
    top.Canvas().TextOut(3, 2, "8");
    TEXTMETRIC tm;
    GetTextMetricsA(base.Canvas().Handle(), &tm);
    SetTextAlign(base.Canvas().Handle(), TA_BASELINE);
    // By default y is the top of the cell. Moving y down by the ascent makes up for the baseline
    // alignment, so both pictures must match.
    base.Canvas().TextOut(3, 2 + tm.tmAscent, "8");
    EXPECT_TRUE(SamePixels(top, base));
}

TEST(Text, GlyphsStayInsideTheMeasuredCell) {
    TBitmap b;
    Clear(b, 60, 40, clBlack);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(20);
    c.Font().SetColor(clWhite);
    c.Brush().SetStyle(bsClear);
    c.TextOut(10, 10, "0F8");
    TSize extent = c.TextExtent("0F8");
    EXPECT_GT(extent.cx, 20);
    // Widths simply add up, with no kerning between these characters.
    EXPECT_EQ(extent.cx, c.TextWidth("0") + c.TextWidth("F") + c.TextWidth("8"));
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.Pixel(x, y) != clBlack) {
                ++lit;
                EXPECT_TRUE(x >= 10 && x < 10 + extent.cx && y >= 10 && y < 10 + extent.cy)
                    << x << "," << y;
            }
    // Without this, a TextOut that draws nothing would pass the check above.
    EXPECT_GT(lit, 30);
}

TEST(Text, SolidBrushFillsTheCellClearBrushDoesNot) {
    TBitmap b;
    Clear(b, 40, 30, clBlack);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(20);
    c.Font().SetColor(clWhite);
    c.Brush().SetColor(clBlue);
    c.TextOut(0, 0, "1");
    int w = c.TextWidth("1");
    EXPECT_EQ(c.Pixel(0, 0), clBlue);
    // The cell covers columns 0 to w - 1 and rows 0 to 19; column w and row 20 are the first
    // outside it.
    EXPECT_EQ(c.Pixel(w - 1, 19), clBlue);
    EXPECT_EQ(c.Pixel(w, 0), clBlack);
    EXPECT_EQ(c.Pixel(0, 20), clBlack);
    Clear(b, 40, 30, clBlack);
    c.Brush().SetStyle(bsClear);
    c.TextOut(0, 0, "1");
    EXPECT_EQ(c.Pixel(0, 0), clBlack);
}

TEST(Text, DrawingADigitAgainRendersNothingNew) {
    TBitmap b;
    Clear(b, 20, 20, clBlack);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(17);
    c.TextOut(0, 0, "7");
    TFontFace* face = c.FontFace();
    ASSERT_NE(face, nullptr);
    // Read after the first "7", whose rendering may count. Drawing it elsewhere or measuring it
    // must then leave the count alone.
    int rendered = face->RenderCount();
    c.TextOut(5, 0, "7");
    c.TextExtent("77");
    EXPECT_EQ(face->RenderCount(), rendered);
}

TEST(Text, Utf8IsDecodedAndMalformedBytesSurvive) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9"), U"A\u00E9");
    // A lead byte without its continuation becomes the character with the same number, 0xC3 to
    // U+00C3, rather than being dropped.
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string(1, U'\u00C3'));
}

} // namespace
} // namespace kt
