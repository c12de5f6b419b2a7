// Clear brushes, clear pens, hatches and dashes, to the pixel, on small letter pictures.
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/FontFace.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kt {
namespace {

using namespace testing_support;

// One letter per colour: the pen, the brush, the font; '.' is untouched paper.
const std::map<char, TColor> kColours = {{'P', clRed}, {'B', clBlue}, {'F', clYellow}};

// Turns the bitmap into one string per row, so that a failed comparison prints as a readable
// picture. Each pixel starts as '?', which no expected picture contains, so a colour other than
// the paper and the three in kColours fails the test.
std::vector<std::string> Picture(TBitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            char letter = '?';
            if (b.Canvas().Pixel(x, y) == kPaper)
                letter = '.';
            for (const auto& [l, colour] : kColours)
                if (b.Canvas().Pixel(x, y) == colour)
                    letter = l;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

struct Case {
    const char* name;
    TPenStyle pen;
    TBrushStyle brush;
    std::function<void(TCanvas&)> draw;
    std::vector<std::string> picture;
};

// Draws one case on a fresh bitmap, so nothing carries over between cases. Styles and colours are
// set before `draw` runs, and the callback may add to them, as the wide pen does. The size must
// match the picture, since the rows are compared whole.
std::vector<std::string> Draw(const Case& c, int width = 8, int height = 6) {
    TBitmap b;
    Clear(b, width, height);
    TCanvas& canvas = b.Canvas();
    canvas.Pen().SetColor(kColours.at('P'));
    canvas.Pen().SetStyle(c.pen);
    canvas.Brush().SetColor(kColours.at('B'));
    canvas.Brush().SetStyle(c.brush);
    canvas.Font().SetColor(kColours.at('F'));
    c.draw(canvas);
    return Picture(b);
}

// Six rows of eight dots fit Draw's default size only.
const std::vector<std::string> kNothing(6, "........");

TEST(CanvasStyles, ClearBrushesAndPensToThePixel) {
    // The right and bottom bounds are exclusive: the outline covers columns 1 to 6 and rows 1 to
    // 4.
    auto rectangle = [](TCanvas& c) { c.Rectangle(1, 1, 7, 5); };
    // Polygon vertices are drawn themselves, so the outline reaches column 6 and row 5. With a
    // clear pen the fill covers columns 1 to 5 and rows 1 to 4.
    auto square = [](TCanvas& c) { c.Polygon({{1, 1}, {6, 1}, {6, 5}, {1, 5}}); };
    auto ellipse = [](TCanvas& c) { c.Ellipse(0, 0, 8, 6); };
    // Without a pen the 8 x 6 box loses its last column and row, leaving an oval 7 wide and 5
    // high.
    const std::vector<std::string> ovalWithoutPen = {".BBBBB..", "BBBBBBB.", "BBBBBBB.",
                                                     "BBBBBBB.", ".BBBBB..", "........"};
    const Case cases[] = {
        {"FillRect, clear brush", psSolid, bsClear,
         [](TCanvas& c) {
             c.FillRect({0, 0, 8, 6});
         },
         kNothing},
        {"Rectangle",
         psSolid,
         bsSolid,
         rectangle,
         {"........", ".PPPPPP.", ".PBBBBP.", ".PBBBBP.", ".PPPPPP.", "........"}},
        {"Rectangle, clear brush",
         psSolid,
         bsClear,
         rectangle,
         {"........", ".PPPPPP.", ".P....P.", ".P....P.", ".PPPPPP.", "........"}},
        // Without the outline the rectangle is one pixel narrower and one lower.
        {"Rectangle, clear pen",
         psClear,
         bsSolid,
         rectangle,
         {"........", ".BBBBB..", ".BBBBB..", ".BBBBB..", "........", "........"}},
        {"Rectangle, clear pen and brush", psClear, bsClear, rectangle, kNothing},
        {"Polygon",
         psSolid,
         bsSolid,
         square,
         {"........", ".PPPPPP.", ".PBBBBP.", ".PBBBBP.", ".PBBBBP.", ".PPPPPP."}},
        {"Polygon, clear brush",
         psSolid,
         bsClear,
         square,
         {"........", ".PPPPPP.", ".P....P.", ".P....P.", ".P....P.", ".PPPPPP."}},
        {"Polygon, clear pen",
         psClear,
         bsSolid,
         square,
         {"........", ".BBBBB..", ".BBBBB..", ".BBBBB..", ".BBBBB..", "........"}},
        {"Ellipse",
         psSolid,
         bsSolid,
         ellipse,
         {"..PPPP..", ".PBBBBP.", "PBBBBBBP", "PBBBBBBP", ".PBBBBP.", "..PPPP.."}},
        {"Ellipse, clear brush",
         psSolid,
         bsClear,
         ellipse,
         {"..PPPP..", ".P....P.", "P......P", "P......P", ".P....P.", "..PPPP.."}},
        {"Ellipse, clear pen", psClear, bsSolid, ellipse, ovalWithoutPen},
        // Both rays on one line: the whole oval, as Ellipse draws it.
        {"Pie, clear pen", psClear, bsSolid, [](TCanvas& c) { c.Pie(0, 0, 8, 6, 8, 3, 8, 3); },
         ovalWithoutPen},
        {"LineTo, clear pen", psClear, bsSolid,
         [](TCanvas& c) {
             c.MoveTo(0, 0);
             c.LineTo(7, 5);
             // Nothing is painted, yet the position must move, or a following LineTo would start
             // in the wrong place.
             EXPECT_EQ(c.PenPos(), (TPoint{7, 5}));
         },
         kNothing},
        // The hatch is laid from logical (0, 0): its diagonal runs through x = y.
        {"FillRect, forward diagonal",
         psSolid,
         bsFDiagonal,
         [](TCanvas& c) {
             // Column 1 lies outside the rectangle, so the diagonal first shows at (2, 2) and row
             // 1 stays paper. Laid from the rectangle's own corner, it would begin at (2, 1).
             c.FillRect({2, 1, 8, 6});
         },
         {"........", "........", "..B.....", "...B....", "....B...", ".....B.."}},
        {"Rectangle, cross hatch",
         psSolid,
         bsCross,
         [](TCanvas& c) { c.Rectangle(0, 0, 8, 6); },
         {"PPPPPPPP", "P...B..P", "P...B..P", "PBBBBBBP", "P...B..P", "PPPPPPPP"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw(c), c.picture) << c.name;
}

TEST(CanvasStyles, DashedPensRunThePlatformsPatternsAlongStraightLines) {
    // The end point is left out, so this paints pixels 0 to 25, the full width of the bitmap used
    // below.
    auto line = [](TCanvas& c) {
        c.MoveTo(0, 0);
        c.LineTo(26, 0);
    };
    // The dash is 18 on and 6 off; dash dot is 9 on, 6 off, 3 on, 6 off. Both repeat after 24
    // pixels, so a line of 26 also shows the start of the next repeat.
    const Case lines[] = {
        {"dash", psDash, bsClear, line, {"PPPPPPPPPPPPPPPPPP......PP"}},
        {"dot", psDot, bsClear, line, {"PPP...PPP...PPP...PPP...PP"}},
        {"dash dot", psDashDot, bsClear, line, {"PPPPPPPPP......PPP......PP"}},
        {"dash dot dot", psDashDotDot, bsClear, line, {"PPPPPPPPP...PPP...PPP...PP"}},
        // A solid brush sets the background that fills the gaps.
        {"dot, solid brush", psDot, bsSolid, line, {"PPPBBBPPPBBBPPPBBBPPPBBBPP"}},
        {"dot, two wide",
         psDot,
         bsClear,
         [](TCanvas& c) {
             // A dotted pen wider than one pixel draws a solid line, so the gaps vanish.
             c.Pen().SetWidth(2);
             c.MoveTo(0, 0);
             c.LineTo(26, 0);
         },
         {"PPPPPPPPPPPPPPPPPPPPPPPPPP"}},
        {"dot, two lines",
         psDot,
         bsClear,
         [](TCanvas& c) {
             // The pattern starts afresh with each LineTo: 0 to 2 are on and 3 is off, then 4 to 6
             // are on and 7 is off. Had it run on, 4 and 5 would be gaps.
             c.MoveTo(0, 0);
             c.LineTo(4, 0);
             c.LineTo(8, 0);
         },
         {"PPP.PPP..................."}},
    };
    for (const Case& c : lines)
        EXPECT_EQ(Draw(c, 26, 1), c.picture) << c.name;
    // Around a figure the pattern runs on from edge to edge, clockwise from the top left.
    const Case dotted{"Rectangle, dotted",
                      psDot,
                      bsClear,
                      [](TCanvas& c) { c.Rectangle(0, 0, 8, 6); },
                      {"PPP...PP", ".......P", "........", "........", "P.......", "PP...PPP"}};
    // The outline has 2 * (7 + 5) = 24 pixels, four full repeats of 3 on and 3 off. The run that
    // starts at pixel 6 of the top row turns the corner and ends at (7, 1), pixel 8.
    EXPECT_EQ(Draw(dotted), dotted.picture);
}

TEST(CanvasStyles, TextCellIsFilledBySolidBrushOnly) {
    RegisterFontFile("Tiny Bitmap", std::string(KT_FIXTURES) + "/tiny-bitmap-font.bdf");
    auto zero = [](TCanvas& c) {
        c.Font().SetName("Tiny Bitmap");
        c.Font().SetHeight(8);
        c.TextOut(1, 0, "0");
    };
    // The glyph's 6 x 8 cell from (1, 0); its ring of ink sits in rows 1 to 5.
    const Case cases[] = {
        {"solid brush",
         psSolid,
         bsSolid,
         zero,
         {".BBBBBB.", ".BFFFFB.", ".FBBBBF.", ".FBBBBF.", ".FBBBBF.", ".BFFFFB.", ".BBBBBB.",
          ".BBBBBB."}},
        {"clear brush",
         psSolid,
         bsClear,
         zero,
         {"........", "..FFFF..", ".F....F.", ".F....F.", ".F....F.", "..FFFF..", "........",
          "........"}},
        {"hatched brush",
         psSolid,
         bsCross,
         zero,
         {"........", "..FFFF..", ".F....F.", ".F....F.", ".F....F.", "..FFFF..", "........",
          "........"}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the font is still unregistered below.
    for (const Case& c : cases)
        EXPECT_EQ(Draw(c, 8, 8), c.picture) << c.name;
    UnregisterFontFile("Tiny Bitmap");
}

} // namespace
} // namespace kt
