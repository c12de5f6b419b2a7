/*
 * Draws polygons, ellipses and pies on small bitmaps and checks single pixels against the fill,
 * outline and background colours. Each test clears the bitmap to kPaper, sets brush and pen,
 * draws, and reads back through Pixel. The cases fix which edge pixels belong to a shape: with a
 * pen the outline is drawn inside the bounding box, and without one the fill stops earlier on the
 * right and at the bottom.
 */
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Region.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

namespace kt {
namespace {

using namespace testing_support;

TEST(CanvasShapes, PolygonFillsInsideAndOutlinesItsEdges) {
    TBitmap b;
    Clear(b, 8, 8);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlue);
    c.Pen().SetColor(clRed);
    c.Polygon({{1, 1}, {5, 1}, {5, 5}, {1, 5}});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The pen also draws the far corner's row and column, so the outline covers 1 to 5
            // inclusive and the fill is left with 2 to 4.
            bool edge =
                (x == 1 || x == 5 || y == 1 || y == 5) && x >= 1 && x <= 5 && y >= 1 && y <= 5;
            bool inside = x > 1 && x < 5 && y > 1 && y < 5;
            EXPECT_EQ(c.Pixel(x, y), edge ? clRed : inside ? clBlue : kPaper) << x << "," << y;
        }
}

TEST(CanvasShapes, PolygonFillsWithTheAlternateRule) {
    TBitmap b;
    Clear(b, 12, 12);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlue);
    c.Pen().SetStyle(psClear);
    // An outer square walked twice around an inner one: the inner square is crossed twice.
    c.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}});
    // (1, 1) is inside one boundary and is filled. (5, 5) is inside two, an even number, and stays
    // paper.
    EXPECT_EQ(c.Pixel(1, 1), clBlue);
    EXPECT_EQ(c.Pixel(5, 5), kPaper);
    EXPECT_EQ(c.Pixel(10, 5), kPaper); // right edge excluded without a pen
}

TEST(CanvasShapes, EllipseStaysInItsRectangleAndIsSymmetric) {
    TBitmap b;
    Clear(b, 14, 12);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlue);
    c.Pen().SetColor(clRed);
    c.Ellipse(2, 1, 12, 11);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) {
            if (x < 2 || x >= 12 || y < 1 || y >= 11) {
                EXPECT_EQ(c.Pixel(x, y), kPaper) << x << "," << y;
            }
            // The box covers columns 2 to 11 and rows 1 to 10, so mirrored columns add up to 13
            // and mirrored rows to 11. Column 2 pairs with 11.
            EXPECT_EQ(c.Pixel(x, y), c.Pixel(13 - x, y)) << x << "," << y;
            EXPECT_EQ(c.Pixel(x, y), c.Pixel(x, 11 - y)) << x << "," << y;
        }
    EXPECT_EQ(c.Pixel(7, 1), clRed);  // top of the outline
    EXPECT_EQ(c.Pixel(2, 6), clRed);  // left end
    EXPECT_EQ(c.Pixel(7, 6), clBlue); // inside
    EXPECT_EQ(c.Pixel(2, 1), kPaper); // corner
}

TEST(CanvasShapes, WidePenRingWithClearBrushLeavesTheInsideAlone) {
    TBitmap b;
    Clear(b, 30, 30);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(clWhite);
    c.Pen().SetWidth(2);
    c.Brush().SetStyle(bsClear);
    c.Ellipse(4, 4, 26, 26);
    EXPECT_EQ(c.Pixel(15, 15), kPaper);
    // Two pixels thick along the middle row and column.
    EXPECT_EQ(c.Pixel(4, 15), clWhite);
    // The pen's whole width lies inside the box: from the left edge at 4 it covers columns 4 and
    // 5, leaving 3 and 6 untouched.
    EXPECT_EQ(c.Pixel(5, 15), clWhite);
    EXPECT_EQ(c.Pixel(6, 15), kPaper);
    EXPECT_EQ(c.Pixel(15, 4), clWhite);
    EXPECT_EQ(c.Pixel(15, 5), clWhite);
    EXPECT_EQ(c.Pixel(3, 15), kPaper);
}

// The first four arguments of Pie are the box and the last four are two points that set the rays
// from its centre, here (10, 10). Swapping the points selects the other half.
TEST(CanvasShapes, PieFillsTheSectorCounterClockwiseFromTheFirstRay) {
    TBitmap b;
    Clear(b, 20, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlue);
    c.Pen().SetStyle(psClear);
    // From the right-hand ray counter-clockwise to the left-hand one: the upper half.
    c.Pie(0, 0, 20, 20, 20, 10, 0, 10);
    EXPECT_EQ(c.Pixel(10, 3), clBlue);
    EXPECT_EQ(c.Pixel(10, 16), kPaper);
    Clear(b, 20, 20);
    c.Brush().SetColor(clBlue);
    c.Pie(0, 0, 20, 20, 0, 10, 20, 10); // the other way round: the lower half
    EXPECT_EQ(c.Pixel(10, 3), kPaper);
    EXPECT_EQ(c.Pixel(10, 16), clBlue);
}

TEST(CanvasShapes, PieOutlineDrawsArcAndRadii) {
    TBitmap b;
    Clear(b, 20, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlack);
    c.Pen().SetColor(clWhite);
    c.Pie(0, 0, 20, 20, 20, 10, 0, 10);
    EXPECT_EQ(c.Pixel(10, 0), clWhite); // arc top
    // The radii run along row 10, from the centre to both ends of the arc.
    EXPECT_EQ(c.Pixel(5, 10), clWhite); // left radius
    EXPECT_EQ(c.Pixel(10, 5), clBlack); // inside
    EXPECT_EQ(c.Pixel(10, 19), kPaper); // arc not drawn below
}

TEST(CanvasShapes, EllipseWithoutPenCoversTheRegionOnePixelSmaller) {
    TBitmap b;
    Clear(b, 25, 25);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlue);
    c.Pen().SetStyle(psClear);
    c.Ellipse(3, 2, 24, 19);
    // Without a pen the ellipse loses its last column and row, so the box 3, 2, 24, 19 has to
    // cover the same pixels as the region 3, 2, 23, 18.
    TRegion region = TRegion::Elliptic(Rect(3, 2, 23, 18));
    EXPECT_EQ(region.Bounds(), Rect(3, 2, 23, 18));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            EXPECT_EQ(c.Pixel(x, y) == clBlue, region.Contains(x, y)) << x << "," << y;
}

} // namespace
} // namespace kt
