/*
 * Checks canvas drawing by painting on bitmaps a few pixels wide and reading single pixels back.
 * Most tests first clear the bitmap to the paper colour, so a pixel that still has it was left
 * alone. They pin which edges fills and lines include, how the origin, clip rectangle and clip
 * region limit drawing, and how copies map source to target pixels. The bevelled frame combines
 * fills and joined lines, and so depends on the end-point rule tested before it. Pixel gives -1
 * where there is nothing to read.
 */
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Gdi.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

namespace kt {
namespace {

using namespace testing_support;

TEST(Canvas, FillRectLeavesRightColumnAndBottomRowOut) {
    TBitmap b;
    Clear(b, 6, 6);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().FillRect(Rect(1, 2, 4, 5));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 1 && x < 4 && y >= 2 && y < 5;
            EXPECT_EQ(b.Canvas().Pixel(x, y), inside ? clRed : kPaper) << x << "," << y;
        }
}

TEST(Canvas, FillRectClipsToTheBitmap) {
    TBitmap b;
    Clear(b, 3, 3);
    b.Canvas().Brush().SetColor(clLime);
    b.Canvas().FillRect(Rect(-100, -100, 100, 100));
    EXPECT_EQ(b.Canvas().Pixel(0, 0), clLime);
    EXPECT_EQ(b.Canvas().Pixel(2, 2), clLime);
    // (3, 3) is one step past the last pixel of the 3 x 3 bitmap; reading there gives -1 instead
    // of a colour.
    EXPECT_EQ(b.Canvas().Pixel(3, 3), -1);
}

TEST(Canvas, LineToLeavesItsEndPointOut) {
    struct Case {
        TPoint from, to;
        std::vector<TPoint> drawn;
        TPoint notDrawn;
    };
    // The first two cases run the same row both ways: the point left out is the one the line ends
    // at, not the rightmost one.
    const Case cases[] = {
        {{1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}, {4, 1}},
        {{4, 1}, {1, 1}, {{4, 1}, {3, 1}, {2, 1}}, {1, 1}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}, {2, 3}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}, {3, 3}},
    };
    for (const Case& c : cases) {
        TBitmap b;
        Clear(b, 6, 6);
        b.Canvas().MoveTo(c.from.X, c.from.Y);
        b.Canvas().LineTo(c.to.X, c.to.Y);
        // No pen colour was set, so this also holds the canvas to a black pen by default.
        for (TPoint p : c.drawn)
            EXPECT_EQ(b.Canvas().Pixel(p.X, p.Y), clBlack) << p.X << "," << p.Y;
        EXPECT_EQ(b.Canvas().Pixel(c.notDrawn.X, c.notDrawn.Y), kPaper);
        // The position moves to the undrawn end point, so a following LineTo starts by painting it
        // and joined lines have no gap.
        EXPECT_EQ(b.Canvas().PenPos(), c.to);
    }
}

enum Style { Lowered, None, Raised, Single };

// A bevelled frame drawn the way the switch panel draws its border.
void Frame(TCanvas& c, int x1, int y1, int x2, int y2, Style style, TColor bright, TColor dark,
           TColor face, TColor highlight, TColor shadow) {
    // x2 and y2 are the last column and row of the frame, while FillRect leaves its right and
    // bottom bounds out; hence the + 1.
    c.Brush().SetColor(face);
    c.FillRect(Rect(x1, y1, x2 + 1, y2 + 1));
    // Draws one ring from the top right corner: leftwards and down in `first`, then rightwards and
    // up in `second`. The bottom left corner gets `second`, because the line down to it leaves its
    // end point out. endY is exclusive too and decides the top right corner: in an outer ring y1 -
    // 1 repaints it in `second`, while y1 stops one below and keeps `first`.
    auto ring = [&](int inset, TColor first, TColor second, int endY) {
        c.Pen().SetColor(first);
        c.MoveTo(x2 - inset, y1 + inset);
        c.LineTo(x1 + inset, y1 + inset);
        c.LineTo(x1 + inset, y2 - inset);
        c.Pen().SetColor(second);
        c.LineTo(x2 - inset, y2 - inset);
        c.LineTo(x2 - inset, endY);
    };
    if (style == Lowered) {
        ring(0, shadow, bright, y1 - 1);
        // For the inner ring y1 is already one above its top row, y1 + 1, so its top right corner
        // is repainted as well.
        ring(1, dark, highlight, y1);
    } else if (style == Raised) {
        ring(0, highlight, dark, y1 - 1);
        ring(1, bright, shadow, y1);
    } else if (style == Single) {
        ring(0, bright, dark, y1);
    }
}

TEST(Canvas, BevelledFrameGivesTheExpectedPixels) {
    // Distinct plain colours, so each pixel tells which colour drew it.
    const TColor bright = RGB(255, 0, 0), dark = RGB(0, 255, 0), face = RGB(0, 0, 255),
                 highlight = RGB(255, 255, 0), shadow = RGB(0, 255, 255);
    struct Probe {
        Style style;
        int x, y;
        TColor expected;
    };
    // The probes sit mostly on the corners, where the two colours of a ring meet. (7, 0) shows the
    // effect of endY: `second` when Lowered or Raised, but `first` when Single, with `second`
    // beginning at (7, 1).
    const Probe probes[] = {
        {Lowered, 0, 0, shadow}, {Lowered, 7, 0, bright},    {Lowered, 0, 5, bright},
        {Lowered, 1, 1, dark},   {Lowered, 6, 1, highlight}, {Lowered, 1, 4, highlight},
        {Lowered, 2, 2, face},   {Raised, 0, 0, highlight},  {Raised, 7, 0, dark},
        {Raised, 0, 5, dark},    {Raised, 1, 1, bright},     {Raised, 6, 1, shadow},
        {Raised, 1, 4, shadow},  {Single, 0, 0, bright},     {Single, 7, 0, bright},
        {Single, 7, 1, dark},    {Single, 0, 5, dark},       {Single, 1, 1, face},
    };
    for (const Probe& p : probes) {
        TBitmap b;
        Clear(b, 8, 6);
        Frame(b.Canvas(), 0, 0, 7, 5, p.style, bright, dark, face, highlight, shadow);
        EXPECT_EQ(b.Canvas().Pixel(p.x, p.y), p.expected)
            << "style " << p.style << " at " << p.x << "," << p.y;
    }
    TBitmap b;
    Clear(b, 8, 6);
    Frame(b.Canvas(), 0, 0, 7, 5, None, bright, dark, face, highlight, shadow);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(b.Canvas().Pixel(x, y), face);
}

TEST(Canvas, SystemColoursResolveWhenDrawing) {
    TBitmap b;
    b.SetSize(2, 2);
    b.Canvas().Brush().SetColor(clBtnFace);
    b.Canvas().FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(b.Canvas().Pixel(1, 1), GetSysColor(COLOR_BTNFACE));
    // The brush keeps the symbolic colour after drawing; only the painted pixels hold the resolved
    // one.
    EXPECT_EQ(b.Canvas().Brush().Color(), clBtnFace);
}

TEST(Canvas, OriginAndClipRectPlaceAndLimitDrawing) {
    TBitmap b;
    Clear(b, 10, 10);
    TCanvas& c = b.Canvas();
    c.SetOrigin({4, 3});
    // The clip rectangle is in bitmap coordinates and is not shifted by the origin. The fill below
    // moves to columns -1 to 8 and rows 3 to 4, of which the clip leaves columns 4 and 5.
    c.SetClipRect(Rect(4, 3, 6, 10));
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(-5, 0, 5, 2));
    // Origin and clip are reset before reading, so the coordinates below are plain bitmap
    // positions.
    c.SetOrigin({0, 0});
    c.SetClipRect(std::nullopt);
    EXPECT_EQ(c.Pixel(4, 3), clRed);
    EXPECT_EQ(c.Pixel(5, 4), clRed);
    EXPECT_EQ(c.Pixel(6, 3), kPaper); // outside the clip rectangle
    EXPECT_EQ(c.Pixel(3, 3), kPaper);
    EXPECT_EQ(c.Pixel(4, 5), kPaper); // below the rectangle
}

TEST(Canvas, EllipticClipRegionLimitsDrawingUntilRemoved) {
    TBitmap b;
    Clear(b, 12, 12);
    TCanvas& c = b.Canvas();
    TRegionHandle region(CreateEllipticRgn(2, 2, 10, 10));
    EXPECT_EQ(SelectClipRgn(c.Handle(), region.Get()), SIMPLEREGION);
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 12, 12));
    TRegion expected = TRegion::Elliptic(Rect(2, 2, 10, 10));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(c.Pixel(x, y), expected.Contains(x, y) ? clRed : kPaper) << x << "," << y;
    // Guards the loop above: with an empty or a full region on both sides it could pass without
    // testing any curve.
    EXPECT_TRUE(expected.Contains(2, 5) && expected.Contains(9, 6) && !expected.Contains(2, 2));
    // A null region removes the clip, so the next fill reaches the corner.
    SelectClipRgn(c.Handle(), nullptr);
    c.FillRect(Rect(0, 0, 12, 12));
    EXPECT_EQ(c.Pixel(0, 0), clRed);
}

TEST(Canvas, RegionHandlesAreDeletedOnce) {
    HRGN region = CreateEllipticRgn(0, 0, 4, 4);
    EXPECT_TRUE(DeleteObject(region));
    EXPECT_FALSE(DeleteObject(region));
    TCanvas unbound;
    EXPECT_EQ(SelectClipRgn(unbound.Handle(), region), RGN_ERROR);
}

TEST(Canvas, CopyRectCopiesAndClipsToTheSource) {
    TBitmap src, dst;
    Clear(src, 4, 4);
    src.Canvas().Brush().SetColor(clRed);
    src.Canvas().FillRect(Rect(1, 1, 3, 3));
    Clear(dst, 8, 8);
    // Both rectangles are 5 x 5, so pixels map one to one with an offset of 2: target (3, 3) comes
    // from source (1, 1). The source is only 4 x 4, so its column and row 4 and 5 do not exist.
    dst.Canvas().CopyRect(Rect(3, 3, 8, 8), src.Canvas(), Rect(1, 1, 6, 6));
    EXPECT_EQ(dst.Canvas().Pixel(3, 3), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(4, 4), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(5, 5), kPaper); // source pixel (3, 3), paper
    EXPECT_EQ(dst.Canvas().Pixel(7, 7), kPaper); // no source pixel there: left alone
    // At (-1, -1) the source's first row and column fall outside the target, and source (1, 1)
    // lands on (0, 0).
    dst.Canvas().Draw(-1, -1, src);
    EXPECT_EQ(dst.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(2, 2), kPaper);
}

TEST(Canvas, CopyRectStretchesByNearestPixel) {
    TBitmap src, dst;
    Clear(src, 2, 1);
    src.Canvas().SetPixel(1, 0, clRed);
    Clear(dst, 4, 2);
    // Doubled both ways, each source pixel covers a 2 x 2 block: target columns 0 and 1 come from
    // source column 0, columns 2 and 3 from the red column 1.
    dst.Canvas().CopyRect(Rect(0, 0, 4, 2), src.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(dst.Canvas().Pixel(1, 1), kPaper);
    EXPECT_EQ(dst.Canvas().Pixel(2, 0), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(3, 1), clRed);
}

TEST(Canvas, DrawingWithoutTargetDoesNothing) {
    TCanvas c;
    c.FillRect(Rect(0, 0, 10, 10));
    c.Ellipse(0, 0, 10, 10);
    c.TextOut(0, 0, "x");
    EXPECT_EQ(c.Pixel(0, 0), -1);
}

} // namespace
} // namespace kt
