/*
 * Exercises TktSwitchPainter through the pixels it leaves on a bitmap: Setup fixes the size, the
 * number of positions, the colour and the number base, and DrawSwitch then paints one position at
 * an offset. Many tests draw the same switch by two routes, or with a reused and a fresh painter,
 * and compare the results, so ready pictures, single dials and direct drawing must agree. The
 * route is chosen during Setup from two static limits that the painters share. The tests therefore
 * lower a limit around a single Setup call and restore it at once. A pixel still equal to kPaper
 * after Clear counts as not drawn.
 */
#include "kt/graphics/FontFace.h"
#include "kt/ktswitch/ktSwitchPainter.h"
#include "kt/sysutils/SysUtils.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace kt {
namespace {

using namespace testing_support;

TEST(SwitchPainter, NotReadyDrawsNothing) {
    TktSwitchPainter painter;
    EXPECT_FALSE(painter.Ready());
    TBitmap target;
    Clear(target, 50, 80);
    painter.DrawSwitch(target.Canvas(), 0, 0, 3);
    EXPECT_EQ(target.Canvas().Pixel(20, 40), kPaper);
}

TEST(SwitchPainter, SetupSizesThePicturesAndMeasuresTheDigit) {
    struct Case {
        int w, h, n;
        bool hex;
        int ascent;
    };
    // Liberation Sans at cell heights 20 and 15.
    const Case cases[] = {{40, 70, 10, false, 16}, {30, 50, 16, true, 12}};
    for (const Case& c : cases) {
        TktSwitchPainter painter;
        painter.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        EXPECT_TRUE(painter.Ready());
        // The strip holds one square dial per position, side by side: 10 positions at width 40
        // give 400 x 40, and 16 at width 30 give 480 x 30.
        EXPECT_EQ(painter.BodyImage().Width(), c.w);
        EXPECT_EQ(painter.BodyImage().Height(), c.h);
        EXPECT_EQ(painter.FrameImage().Width(), c.w);
        EXPECT_EQ(painter.DialStrip().Width(), c.n * c.w);
        EXPECT_EQ(painter.DialStrip().Height(), c.w);
        EXPECT_EQ(painter.DigitAscent(), c.ascent);
        EXPECT_EQ(painter.PositionCount(), c.n);
        EXPECT_EQ(painter.Hexadecimal(), c.hex);
    }
}

TEST(SwitchPainter, DrawsDialCellInsideTheCircleAndBodyOutside) {
    TktSwitchPainter painter;
    painter.Setup(40, 70, 16, clBtnFace, true);
    TBitmap target;
    Clear(target, 60, 90);
    painter.DrawSwitch(target.Canvas(), 5, 7, 15);
    // The dial fills the bottom W x W square, which starts at row H - W = 30, so row 15 of the
    // strip appears at row 45 of the switch. The cell of position 15 starts at column 15 * 40 =
    // 600.
    const TBitmap& strip = painter.DialStrip();
    const TBitmap& body = painter.BodyImage();
    // Inside the clip circle (2, 32, 38, 68): the cell of position 15.
    EXPECT_TRUE(SameArea(target, 5 + 10, 7 + 45, strip, 15 * 40 + 10, 15, 20, 10));
    // Outside it: the body.
    EXPECT_TRUE(SameArea(target, 5, 7 + 68, body, 0, 68, 40, 2));
    EXPECT_TRUE(SameArea(target, 5, 7 + 33, body, 0, 33, 2, 20));
    // Nothing outside the switch's rectangle.
    EXPECT_EQ(target.Canvas().Pixel(4, 7), kPaper);
    // The switch covers columns 5 to 44 and rows 7 to 76, so these two pixels lie just past its
    // left edge and its lower right corner.
    EXPECT_EQ(target.Canvas().Pixel(45, 77), kPaper);
}

TEST(SwitchPainter, TheDigitStandsAboveTheDialBelowTheArch) {
    TktSwitchPainter painter;
    painter.Setup(40, 70, 16, clBtnFace, true);
    TBitmap target;
    target.SetSize(40, 70);
    painter.DrawSwitch(target.Canvas(), 0, 0, 8);
    const TBitmap& body = painter.BodyImage();
    int top = 70, bottom = -1;
    // From row 30 down the dial covers the body, so only the rows above are searched. A row there
    // that differs from the bare body was changed by the digit.
    for (int y = 0; y < 70; ++y)
        if (!SameArea(target, 0, y, body, 0, y, 40, 1) && y < 30) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_LE(bottom, 29);                          // baseline at H - W = 30
    // With an ascent of 16, for example, the digit may reach up to row 30 - 16 - 1 = 13.
    EXPECT_GE(top, 30 - painter.DigitAscent() - 1); // below the arch
}

TEST(SwitchPainter, PositionsWrapAroundIntoRange) {
    struct Case {
        int n;
        bool hex;
        int position, same;
    };
    // A plain C++ remainder keeps the sign, so negative positions need the count added: -21 % 10
    // is -1, which becomes 9. INT_MIN % 10 is -8, which becomes 2; it is listed because negating
    // it would overflow an int.
    const Case cases[] = {{16, true, 16, 0},  {16, true, 33, 1},   {10, false, 17, 7},
                          {16, true, -1, 15}, {10, false, -21, 9}, {10, false, INT_MIN, 2}};
    for (const Case& c : cases) {
        TktSwitchPainter painter;
        painter.Setup(30, 50, c.n, clBtnFace, c.hex);
        TBitmap a, b;
        a.SetSize(30, 50);
        b.SetSize(30, 50);
        painter.DrawSwitch(a.Canvas(), 0, 0, c.position);
        painter.DrawSwitch(b.Canvas(), 0, 0, c.same);
        EXPECT_TRUE(SameArea(a, 0, 0, b, 0, 0, 30, 50)) << c.position << " vs " << c.same;
    }
}

TEST(SwitchPainter, ASecondSetupWithAnotherWidthUsesOnlyTheNewPictures) {
    TktSwitchPainter painter, fresh;
    painter.Setup(40, 70, 16, clBtnFace, true);
    painter.Setup(30, 50, 16, clBtnFace, true);
    fresh.Setup(30, 50, 16, clBtnFace, true);
    EXPECT_EQ(painter.DialStrip().Width(), 16 * 30);
    EXPECT_EQ(painter.DigitAscent(), fresh.DigitAscent());
    TBitmap a, b;
    // Both targets have the size of the first Setup, larger than the second, so anything left from
    // the 40 x 70 pictures would show beside or below the 30 x 50 switch.
    Clear(a, 40, 70);
    Clear(b, 40, 70);
    painter.DrawSwitch(a.Canvas(), 0, 0, 5);
    fresh.DrawSwitch(b.Canvas(), 0, 0, 5);
    EXPECT_TRUE(SameArea(a, 0, 0, b, 0, 0, 40, 70));
    // Column 35 and row 60 lie inside the old switch but outside the new one.
    EXPECT_EQ(a.Canvas().Pixel(35, 60), kPaper);
}

TEST(SwitchPainter, ASetupAsTheLastKeepsItsPicturesButFollowsTheLimits) {
    TktSwitchPainter painter, fresh;
    painter.Setup(40, 70, 16, clBtnFace, true);
    TBitmap a, b;
    Clear(a, 40, 70);
    // Drawing before the repeated Setup means the painter already has a dial in use when the same
    // parameters arrive again.
    painter.DrawSwitch(a.Canvas(), 0, 0, 5);
    painter.Setup(40, 70, 16, clBtnFace, true);
    fresh.Setup(40, 70, 16, clBtnFace, true);
    EXPECT_TRUE(SamePixels(painter.DialStrip(), fresh.DialStrip()));
    Clear(a, 40, 70);
    Clear(b, 40, 70);
    painter.DrawSwitch(a.Canvas(), 0, 0, 5);
    fresh.DrawSwitch(b.Canvas(), 0, 0, 5);
    EXPECT_TRUE(SamePixels(a, b));

    // The same parameters under other limits build the pictures those limits give.
    const int64_t stripLimit = TktSwitchPainter::DialStripLimit();
    // The limits must count as part of what Setup compares: the parameters are those of the last
    // call, yet the strip has to go.
    TktSwitchPainter::SetDialStripLimit(0);
    painter.Setup(40, 70, 16, clBtnFace, true);
    // Restored before the checks, because the limit is static and would otherwise carry over into
    // later painters. The painter keeps what its Setup decided, so the strip is still absent
    // below.
    TktSwitchPainter::SetDialStripLimit(stripLimit);
    EXPECT_EQ(painter.DialStrip().Width(), 0);
    const int64_t pictureLimit = TktSwitchPainter::PictureLimit();
    TktSwitchPainter::SetPictureLimit(0);
    painter.Setup(40, 70, 16, clBtnFace, true);
    TktSwitchPainter::SetPictureLimit(pictureLimit);
    EXPECT_TRUE(painter.DrawsDirectly());
    // The way back matters as well: with the usual limits and unchanged parameters, the painter
    // must leave direct drawing and have its strip again.
    painter.Setup(40, 70, 16, clBtnFace, true);
    EXPECT_FALSE(painter.DrawsDirectly());
    EXPECT_EQ(painter.DialStrip().Width(), 16 * 40);
}

TEST(SwitchPainter, DialsBuiltACellAtATimeDrawAsTheStripDoes) {
    struct Case {
        int w, h, n;
        bool hex;
    };
    // Counts below 16 also test wrapping, since the loop draws positions up to 15 for each case:
    // with n = 2, position 15 shows dial 1, and with n = 1 each position shows dial 0.
    const Case cases[] = {{21, 35, 10, false}, {40, 70, 16, true},  {57, 90, 10, false},
                          {64, 64, 16, true},  {99, 120, 2, false}, {30, 60, 1, true}};
    const int64_t limit = TktSwitchPainter::DialStripLimit();
    for (const Case& c : cases) {
        TktSwitchPainter strip, cells;
        strip.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        // Only `cells` is set up while the limit is 0; `strip` was set up under the normal one, so
        // the two painters differ in route alone.
        TktSwitchPainter::SetDialStripLimit(0);
        cells.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        TktSwitchPainter::SetDialStripLimit(limit);
        ASSERT_TRUE(cells.Ready());
        EXPECT_EQ(cells.DialStrip().Width(), 0) << c.w;
        // Every position, and back to one drawn before (the cell kept is another by then).
        for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 3, 0}) {
            TBitmap a, b;
            Clear(a, c.w, c.h);
            Clear(b, c.w, c.h);
            strip.DrawSwitch(a.Canvas(), 0, 0, p);
            cells.DrawSwitch(b.Canvas(), 0, 0, p);
            EXPECT_TRUE(SamePixels(a, b)) << c.w << " x " << c.h << " position " << p;
        }
    }
}

TEST(SwitchPainter, SwitchesDrawnDirectlyGiveThePicturesPixels) {
    struct Case {
        int w, h, n;
        bool hex;
    };
    // In the 100 x 40 and 23 x 2 cases the switch is lower than it is wide, so H - W is negative
    // (-60 and -21): the dial starts above the switch and only its lower part shows.
    const Case cases[] = {{21, 35, 10, false},  {40, 70, 16, true},   {64, 64, 16, true},
                          {57, 200, 10, false}, {100, 40, 10, false}, {30, 60, 1, true},
                          {99, 120, 2, false},  {23, 2, 10, false}};
    const int64_t limit = TktSwitchPainter::PictureLimit();
    for (const Case& c : cases) {
        TktSwitchPainter pictures, direct;
        pictures.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        // A picture limit of 0 forces direct drawing for `direct` alone; the empty body image
        // checked below confirms that it holds no picture to copy from.
        TktSwitchPainter::SetPictureLimit(0);
        direct.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        TktSwitchPainter::SetPictureLimit(limit);
        ASSERT_TRUE(direct.Ready());
        ASSERT_TRUE(direct.DrawsDirectly());
        EXPECT_EQ(direct.BodyImage().Width(), 0);
        // The whole switch at an offset, and parts of it cut by the clip rectangle.
        const std::optional<TRect> clips[] = {std::nullopt, TRect{9, 11, 9 + c.w / 2, 11 + c.h / 3},
                                              TRect{5 + c.w / 3, 7 + c.h / 2, 5 + c.w, 7 + c.h},
                                              TRect{0, 0, 6, 200}};
        for (int p = 0; p < c.n; ++p) {
            // For the 40 x 70 switch at (5, 7) the clips are none, (9, 11, 29, 34), (18, 42, 45,
            // 77) and (0, 0, 6, 200). The last leaves just the switch's first column, so direct
            // drawing is also tried with nearly everything cut away.
            for (const std::optional<TRect>& clip : clips) {
                TBitmap a, b;
                Clear(a, c.w + 10, c.h + 10);
                Clear(b, c.w + 10, c.h + 10);
                a.Canvas().SetClipRect(clip);
                b.Canvas().SetClipRect(clip);
                pictures.DrawSwitch(a.Canvas(), 5, 7, p);
                direct.DrawSwitch(b.Canvas(), 5, 7, p);
                EXPECT_TRUE(SamePixels(a, b))
                    << c.w << " x " << c.h << " position " << p << (clip ? " clipped" : "");
            }
        }
    }
}

TEST(SwitchPainter, SwitchesOfTheLargestSizeShowWhatTheCanvasHolds) {
    const struct {
        int w, h, n;
        bool hex;
    } cases[] = {{32767, 32767, 10, false}, {20000, 70, 16, true}, {12000, 12000, 16, true}};
    for (const auto& c : cases) {
        TktSwitchPainter painter;
        ASSERT_NO_THROW(painter.Setup(c.w, c.h, c.n, clBtnFace, c.hex)) << c.w;
        ASSERT_TRUE(painter.Ready());
        // A window onto the middle of the dial: its bar crosses the centre in white.
        TBitmap target;
        Clear(target, 64, 64);
        // The dial's centre lies half a width above the bottom edge. At 32767 x 32767 that is
        // (16383, 16384); at 20000 x 70 it is row 70 - 10000 = -9930, above the switch.
        const int cx = c.w / 2, cy = c.h - c.w / 2;
        // The negative offset brings the centre to pixel (32, 32) of the small target. The max
        // stops at 32 so that a centre above the switch gives a vertical offset of 0 rather than
        // moving the switch down out of the window.
        painter.DrawSwitch(target.Canvas(), 32 - cx, 32 - std::max(cy, 32), 0);
        // When the centre is off the switch, as at 20000 x 70, there is no bar to look for, and
        // only the check that something was painted applies.
        if (cy >= 32) {
            EXPECT_EQ(target.Canvas().Pixel(32, 32), clWhite) << c.w;
        }
        EXPECT_NE(target.Canvas().Pixel(32, 32), kPaper) << c.w;
    }
}

TEST(SwitchPainter, SwitchesTooWideForOneStripOfDialsShow) {
    // Past these widths the strip alone would pass the largest bitmap.
    struct Case {
        int w, h, n;
        bool hex;
    };
    const Case cases[] = {{3000, 3100, 10, false}, {2400, 2450, 16, true}};
    for (const Case& c : cases) {
        TktSwitchPainter painter;
        ASSERT_NO_THROW(painter.Setup(c.w, c.h, c.n, clBtnFace, c.hex)) << c.w;
        ASSERT_TRUE(painter.Ready());
        // A width of 0 tells that no strip is kept; the painter is nevertheless ready and must
        // show the dial without it.
        EXPECT_EQ(painter.DialStrip().Width(), 0);
        TBitmap target;
        Clear(target, c.w, c.h);
        painter.DrawSwitch(target.Canvas(), 0, 0, 5);
        // The bar of the dial crosses its centre in white; the rim is black.
        EXPECT_EQ(target.Canvas().Pixel(c.w / 2, c.h - c.w / 2), clWhite);
        EXPECT_EQ(target.Canvas().Pixel(c.w / 2, c.h - 4), clBlack);
    }
}

TEST(SwitchPainter, BadSizesOrCountsLeaveThePainterNotReady) {
    struct Case {
        int w, h, n;
    };
    const Case cases[] = {{0, 70, 10}, {40, 0, 10}, {-5, 70, 10}, {40, 70, 0}, {40, 70, -16}};
    for (const Case& c : cases) {
        TktSwitchPainter painter;
        // A valid Setup comes first, so the bad one has to take readiness away; a painter that
        // merely ignored bad values would stay ready and draw the old switch.
        painter.Setup(40, 70, 10, clBtnFace, false);
        painter.Setup(c.w, c.h, c.n, clBtnFace, false);
        EXPECT_FALSE(painter.Ready()) << c.w << " x " << c.h << ", " << c.n;
        TBitmap target;
        Clear(target, 40, 70);
        painter.DrawSwitch(target.Canvas(), 0, 0, 1);
        EXPECT_EQ(target.Canvas().Pixel(20, 40), kPaper);
    }
}

TEST(SwitchPainter, SizesTooLargeRaiseTheBitmapError) {
    struct Case {
        int w, h, n;
    };
    // (20000 x 70 was refused here while the pictures were the limit; it now draws directly.)
    const Case cases[] = {{100000, 100000, 10}, {40, 70, INT_MAX}, {40000, 70, 16}};
    // Each case exceeds a limit in its own way: both sides, the count alone, or the width alone.
    // 40 * INT_MAX does not fit in a 32-bit int, and 40000 is above the 32767 that still sets up
    // in an earlier test.
    for (const Case& c : cases) {
        TktSwitchPainter painter;
        // Starting from a ready painter shows that a Setup which throws leaves it not ready,
        // rather than with the former switch. Zero or negative values also end not ready, but
        // without an exception.
        painter.Setup(30, 50, 16, clBtnFace, true);
        EXPECT_THROW(painter.Setup(c.w, c.h, c.n, clBtnFace, true), EOutOfResources);
        EXPECT_FALSE(painter.Ready());
        painter.Setup(30, 50, 16, clBtnFace, true); // and it recovers
        EXPECT_TRUE(painter.Ready());
    }
}

TEST(SwitchPainter, WithoutOutlineMetricsTheAscentIsHalfTheWidth) {
    // Registering the bitmap font under the name Arial makes the painter's digit font resolve to a
    // face without outline metrics, so the ascent falls back to 40 / 2 = 20.
    RegisterFontFile("Arial", std::string(KT_FIXTURES) + "/tiny-bitmap-font.bdf");
    TktSwitchPainter painter;
    painter.Setup(40, 70, 10, clBtnFace, false);
    // This has to come before the second painter's Setup, which would otherwise find the bitmap
    // font too and give the same ascent.
    UnregisterFontFile("Arial");
    EXPECT_EQ(painter.DigitAscent(), 20);
    // The arch then passes above row H - W - W div 2 - 1 = 9, inside the cap.
    TktSwitchPainter normal;
    // With the outline font back, the ascent is 16 and the same sum gives row 70 - 40 - 16 - 1 =
    // 13 instead of 9. The arch therefore moves, and the 30 rows above the dial must differ.
    normal.Setup(40, 70, 10, clBtnFace, false);
    EXPECT_EQ(normal.DigitAscent(), 16);
    EXPECT_FALSE(SameArea(painter.BodyImage(), 0, 0, normal.BodyImage(), 0, 0, 40, 30));
}

// A dial drawn on its own, when its position is first shown, equals the one in the strip drawn
// whole: the smoothing reads its neighbours' columns, which hold dials of their own only at
// small sizes; the strip's first and last columns stay unsmoothed.
TEST(SwitchPainter, ADialDrawnAloneEqualsTheOneInTheWholeStrip) {
    struct Case {
        int w, h, n;
        bool hex;
    };
    const Case cases[] = {{40, 70, 10, false}, {30, 50, 16, true}, {20, 36, 10, false},
                          {14, 26, 16, true},  {13, 24, 2, false}, {6, 12, 10, false},
                          {3, 8, 16, true},    {1, 4, 3, false}};
    for (const Case& c : cases) {
        TktSwitchPainter whole, alone;
        whole.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        alone.Setup(c.w, c.h, c.n, clBtnFace, c.hex);
        // Asking for the strip completes all its dials. That is why `alone` is not asked for its
        // own until the end: an earlier call would leave no dial to be drawn singly.
        const TBitmap& strip = whole.DialStrip(); // every dial at once
        // Every other position alone first, then the rest beside dials already drawn.
        for (int start : {0, 1})
            for (int p = start; p < c.n; p += 2) {
                // With 10 positions the order is 0, 2, 4, 6, 8 and then 1, 3, 5, 7, 9, so the
                // first pass meets neighbours not yet drawn and the second meets finished ones.
                TBitmap a, b;
                Clear(a, c.w, c.h);
                Clear(b, c.w, c.h);
                whole.DrawSwitch(a.Canvas(), 0, 0, p);
                alone.DrawSwitch(b.Canvas(), 0, 0, p);
                EXPECT_TRUE(SamePixels(a, b)) << c.w << "x" << c.h << " position " << p;
            }
        // By now each position has been shown once, so this compares a strip put together dial by
        // dial with one drawn in a single go, including the columns where dials meet.
        EXPECT_TRUE(SamePixels(alone.DialStrip(), strip)) << c.w << "x" << c.h;
    }
}

TEST(SwitchPainter, ALargeDialThatMostlyDoesNotShowIsDrawnDirectly) {
    // A 3000 x 40 switch shows 40 rows of a 3000 x 3000 dial: no picture of the dial is made.
    struct Case {
        int w, h;
        bool direct;
    };
    // Neither size nor hidden share decides alone. 1200 x 400 shows a third of its dial and 100 x
    // 20 a fifth, yet both keep pictures; 2400 x 40 shows a sixtieth of a large dial and is drawn
    // directly.
    const Case cases[] = {{3000, 40, true},
                          {2400, 40, true},
                          {1200, 1200, false},
                          {1200, 400, false},
                          {100, 20, false}};
    for (const Case& c : cases) {
        TktSwitchPainter painter;
        painter.Setup(c.w, c.h, 10, clBtnFace, false);
        ASSERT_TRUE(painter.Ready()) << c.w << " x " << c.h;
        EXPECT_EQ(painter.DrawsDirectly(), c.direct) << c.w << " x " << c.h;
    }
}

} // namespace
} // namespace kt
