/*
 * Probes the prepared pictures themselves, the body and the dial strip, without drawing a switch.
 * Each parameterised test sets up its own painters for one switch size and reads single pixels or
 * whole cells at places computed from that size. The probe points therefore scale with the width
 * and height, and a new size must keep them inside the shapes they are meant to hit.
 */
#include "kt/ktswitch/ktSwitchPainter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kt {
namespace {

TColor At(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + x * 3;
    return RGB(p[2], p[1], p[0]);
}

// Cells are w x w and lie side by side, so cell a begins a * w * 3 bytes into each row. Comparing
// row by row keeps the neighbouring cells out of it.
bool SameCells(const TBitmap& strip, int w, int a, int b) {
    for (int y = 0; y < w; ++y)
        if (std::memcmp(strip.ScanLine(y) + a * w * 3, strip.ScanLine(y) + b * w * 3,
                        size_t(w) * 3))
            return false;
    return true;
}

struct Size {
    int w, h;
};

class SwitchPictures : public ::testing::TestWithParam<Size> {};

TEST_P(SwitchPictures, BodyShowsCapNotchShaftArchAndDisc) {
    const auto [w, h] = GetParam();
    TktSwitchPainter painter;
    painter.Setup(w, h, 10, clBtnFace, false);
    const TBitmap& body = painter.BodyImage();
    // At returns plain RGB, while clBtnFace names a system colour, so the face has to be resolved
    // before the two can be compared.
    const TColor face = GetSysColor(COLOR_BTNFACE);
    const int h6 = h / 6, t = w / 3, a = painter.DigitAscent();
    EXPECT_EQ(At(body, 0, h - 1), face);             // corner beside the disc
    EXPECT_EQ(At(body, t + t / 2, 3), face);         // inside the notch
    EXPECT_EQ(At(body, t / 2 + 1, h6 / 2), clWhite); // the cap
    EXPECT_EQ(At(body, 2, h6 + 3), clBlack);         // the shaft
    EXPECT_EQ(At(body, w / 2, h - w / 2), clBlack);  // the disc
    // The arch's outline crosses the middle column one pixel above the digit's ascent.
    int brightest = 0;
    // At 40 x 70 the ascent is 16 and this scans rows 12 to 15 around the expected row 13. Taking
    // the brightest value, with a limit below 255, accepts a line whose edge is blended.
    for (int y = h - w - a - 2; y <= h - w - a + 1; ++y)
        brightest = std::max(brightest, int(GetRValue(At(body, w / 2, y))));
    EXPECT_GT(brightest, 200);
}

TEST_P(SwitchPictures, QuarterTurnCellsShowTheBarVertical) {
    const auto [w, h] = GetParam();
    struct Mode {
        int n;
        bool hex;
        int horizontal[2], vertical[2];
    };
    // A quarter turn takes five steps in hexadecimal mode and three in decimal, so the bar lies
    // flat again after 10 or 6.
    for (const Mode& m : {Mode{16, true, {0, 10}, {5, 15}}, Mode{10, false, {0, 6}, {3, 9}}}) {
        TktSwitchPainter painter;
        painter.Setup(w, h, m.n, clBtnFace, m.hex);
        const TBitmap& strip = painter.DialStrip();
        // For w = 40 the probes sit 10 pixels from the centre (20, 20). In cell 5, which starts at
        // column 200, (220, 10) must be white and (210, 20) black.
        const int c = w / 2, off = w / 4;
        for (int g : m.horizontal) {
            EXPECT_EQ(At(strip, g * w + c - off, c), clWhite) << "cell " << g;
            EXPECT_EQ(At(strip, g * w + c, c - off), clBlack) << "cell " << g;
        }
        for (int g : m.vertical) {
            EXPECT_EQ(At(strip, g * w + c, c - off), clWhite) << "cell " << g;
            EXPECT_EQ(At(strip, g * w + c - off, c), clBlack) << "cell " << g;
        }
    }
}

TEST_P(SwitchPictures, CellsOfTheSameSlotAreEqual) {
    const auto [w, h] = GetParam();
    TktSwitchPainter hex, dec;
    hex.Setup(w, h, 16, clBtnFace, true);
    dec.Setup(w, h, 10, clBtnFace, false);
    // The last pair is 5 and 15, the end of a 16-cell strip; the decimal loop stops at 3 and 9
    // likewise.
    for (int g = 0; g <= 5; ++g)
        EXPECT_TRUE(SameCells(hex.DialStrip(), w, g, g + 10)) << "hex cell " << g;
    for (int g = 0; g <= 3; ++g)
        EXPECT_TRUE(SameCells(dec.DialStrip(), w, g, g + 6)) << "decimal cell " << g;
    // Neighbouring cells must differ, or a blank strip would pass the comparisons above.
    EXPECT_FALSE(SameCells(hex.DialStrip(), w, 1, 2));
}

TEST_P(SwitchPictures, CellCornersOutsideTheClipStayBlack) {
    const auto [w, h] = GetParam();
    TktSwitchPainter painter;
    painter.Setup(w, h, 16, clBtnFace, true);
    const TBitmap& strip = painter.DialStrip();
    for (int g = 0; g < 16; ++g)
        for (auto [x, y] : {std::pair{0, 0},
                            {1, 1},
                            {w - 1, 0},
                            {w - 2, 1},
                            {0, w - 1},
                            {1, w - 2},
                            {w - 1, w - 1},
                            {w - 2, w - 2}})
            EXPECT_EQ(At(strip, g * w + x, y), clBlack) << "cell " << g << " at " << x << "," << y;
}

TEST_P(SwitchPictures, PlainBackgroundFillsTheCorners) {
    const auto [w, h] = GetParam();
    TktSwitchPainter painter;
    painter.Setup(w, h, 10, clRed, false);
    EXPECT_EQ(At(painter.BodyImage(), 0, h - 1), clRed);
    EXPECT_EQ(At(painter.BodyImage(), w - 1, h - 1), clRed);
}

INSTANTIATE_TEST_SUITE_P(DemoSizes, SwitchPictures, ::testing::Values(Size{40, 70}, Size{30, 50}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "40x70".
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

} // namespace
} // namespace kt
