// DrawPanelFrame, to the pixel, on an 8 x 6 frame in every border style.
#include "kt/ktswitch/ktPanelFrame.h"
#include "support/BitmapTesting.h"

#include "kt/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kt;
using namespace kt::testing_support;

namespace {

// One letter per colour, so that a whole frame reads as a picture.
const std::map<char, TColor> kColours = {{'B', RGB(250, 250, 250)},
                                         {'D', RGB(10, 10, 10)},
                                         {'F', RGB(200, 190, 180)},
                                         {'H', RGB(230, 220, 0)},
                                         {'S', RGB(120, 120, 120)}};

// Draws one frame on a 10 x 8 bitmap and returns it as rows of letters. The spare pixel on each
// side makes any line drawn outside the frame visible.
std::vector<std::string> Draw(TktBorderStyle style) {
    TBitmap b;
    // The loop below reads three bytes per pixel, in the order blue, green, red, so the bitmap
    // must be 24-bit.
    b.SetPixelFormat(pf24bit);
    Clear(b, 10, 8);
    // The four numbers are the inclusive corners, not a position and a size; they only look like 8
    // x 6 because the frame starts at (1, 1).
    DrawPanelFrame(b.Canvas(), 1, 1, 8, 6, style, kColours.at('B'), kColours.at('D'),
                   kColours.at('F'), kColours.at('H'), kColours.at('S'));
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x) {
            const uint8_t* p = b.ScanLine(y) + x * 3;
            const TColor c = RGB(p[2], p[1], p[0]);
            // A colour missing from the table also stays '.', so a wrong shade inside the frame
            // shows up as a mismatch.
            char letter = '.';
            for (const auto& [l, colour] : kColours)
                if (colour == c)
                    letter = l;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(PanelFrame, EveryBorderStyleToThePixel) {
    // The frame spans (1, 1) to (8, 6), both inclusive; '.' is untouched paper.
    const struct {
        TktBorderStyle style;
        // Where two edges meet, the bevelled styles give the top right and bottom left corners to
        // the right and bottom lines. The single border differs: its top line keeps the top right
        // corner.
        std::vector<std::string> picture;
    } cases[] = {
        {bsLowered,
         {"..........", ".SSSSSSSB.", ".SDDDDDHB.", ".SDFFFFHB.", ".SDFFFFHB.", ".SHHHHHHB.",
          ".BBBBBBBB.", ".........."}},
        {bsRaised,
         {"..........", ".HHHHHHHD.", ".HBBBBBSD.", ".HBFFFFSD.", ".HBFFFFSD.", ".HSSSSSSD.",
          ".DDDDDDDD.", ".........."}},
        {bsSingle,
         {"..........", ".BBBBBBBB.", ".BFFFFFFD.", ".BFFFFFFD.", ".BFFFFFFD.", ".BFFFFFFD.",
          ".DDDDDDDD.", ".........."}},
        {bsNone,
         {"..........", ".FFFFFFFF.", ".FFFFFFFF.", ".FFFFFFFF.", ".FFFFFFFF.", ".FFFFFFFF.",
          ".FFFFFFFF.", ".........."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Draw(c.style), c.picture) << "style " << int(c.style);
}

TEST(PanelFrame, LeavesTheBrushAtTheFaceAndThePenAtTheLastColour) {
    TBitmap b;
    b.SetSize(8, 6);
    // Corners (0, 0) and (7, 5) cover the whole 8 x 6 bitmap.
    DrawPanelFrame(b.Canvas(), 0, 0, 7, 5, bsLowered, clWhite, clBlack, clBtnFace, clYellow,
                   clGray);
    // The canvas is not restored, so a caller that draws afterwards must set its own brush and
    // pen. The brush keeps clBtnFace as passed, not its resolved RGB value.
    EXPECT_EQ(b.Canvas().Brush().Color(), clBtnFace);
    EXPECT_EQ(b.Canvas().Pen().Color(), clYellow);
}

} // namespace
