#include "kt/ktswitch/GraphicsHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace kt {
namespace {

// A bitmap of w x h pixels whose bytes all equal `value`.
void Fill(TBitmap& b, int w, int h, uint8_t value) {
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        std::memset(b.ScanLine(y), value, size_t(w) * 3);
}

void SetGray(TBitmap& b, int x, int y, uint8_t value) {
    std::memset(b.ScanLine(y) + x * 3, value, 3);
}
uint8_t Gray(TBitmap& b, int x, int y) {
    return b.ScanLine(y)[x * 3];
}

std::vector<uint8_t> Bytes(TBitmap& b) {
    std::vector<uint8_t> out;
    for (int y = 0; y < b.Height(); ++y)
        out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + b.Width() * 3);
    return out;
}

TEST(SmoothBitmap, RoundsTiesToEven) {
    struct Case {
        uint8_t centre, neighbour, expected;
    };
    const Case cases[] = {
        {0, 1, 0},       // full sum 4
        {0, 3, 2},       // 12
        {1, 0, 0},       // 4
        {5, 0, 2},       // 20
        {7, 0, 4},       // 28
        {255, 255, 255}, // white stays white
        {10, 20, 15},    // no tie: (80 + 40) / 8
    };
    for (const Case& c : cases) {
        TBitmap b;
        Fill(b, 3, 3, 0);
        SetGray(b, 1, 0, c.neighbour);
        SetGray(b, 0, 1, c.neighbour);
        SetGray(b, 2, 1, c.neighbour);
        SetGray(b, 1, 2, c.neighbour);
        SetGray(b, 1, 1, c.centre);
        SmoothBitmap(b);
        EXPECT_EQ(Gray(b, 1, 1), c.expected) << int(c.centre) << " among " << int(c.neighbour);
        EXPECT_EQ(Gray(b, 1, 0), c.neighbour); // the border keeps its value
        EXPECT_EQ(Gray(b, 0, 0), 0);
    }
}

TEST(SmoothBitmap, LeavesThinAndUniformBitmapsAlone) {
    for (auto [w, h] : {std::pair{2, 5}, std::pair{5, 2}}) {
        TBitmap b;
        Fill(b, w, h, 0);
        SetGray(b, 1, 1, 200);
        auto before = Bytes(b);
        SmoothBitmap(b);
        EXPECT_EQ(Bytes(b), before);
    }
    TBitmap uniform;
    Fill(uniform, 6, 4, 77);
    SmoothBitmap(uniform);
    EXPECT_EQ(Bytes(uniform), std::vector<uint8_t>(6 * 4 * 3, 77));
}

TEST(SmoothBitmap, ReadsOnlyTheOriginalPixels) {
    TBitmap b;
    Fill(b, 5, 3, 0);
    SetGray(b, 1, 1, 255);
    SmoothBitmap(b);
    // (2, 1) sees the original 255 on its left, not the already smoothed value.
    EXPECT_EQ(Gray(b, 1, 1), 128);
    EXPECT_EQ(Gray(b, 2, 1), 32);
}

TEST(SmoothBitmap, EveryInnerByteFollowsTheRuleOnTheOriginalPixels) {
    // Sizes with rows of a few bytes up to many, odd and padded, and enough rows that a row
    // smoothed too early would be read by the next.
    for (const auto& size : {std::pair{3, 3}, std::pair{4, 7}, std::pair{13, 5}, std::pair{42, 40},
                             std::pair{101, 9}}) {
        const int w = size.first, h = size.second;
        TBitmap b;
        Fill(b, w, h, 0);
        uint32_t seed = uint32_t(w * 131 + h);
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * 3; ++i) {
                seed = seed * 1103515245u + 12345u;
                b.ScanLine(y)[i] = uint8_t(seed >> 16);
            }
        const std::vector<uint8_t> before = Bytes(b);
        SmoothBitmap(b);
        const std::vector<uint8_t> after = Bytes(b);
        const auto at = [&](int x, int y, int k) { return before[size_t((y * w + x) * 3 + k)]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    uint8_t expected = at(x, y, k);
                    if (x > 0 && y > 0 && x < w - 1 && y < h - 1)
                        expected = uint8_t(std::nearbyint((at(x, y - 1, k) + at(x, y + 1, k) +
                                                           at(x - 1, y, k) + at(x + 1, y, k)) /
                                                              8.0 +
                                                          at(x, y, k) / 2.0));
                    ASSERT_EQ(after[size_t((y * w + x) * 3 + k)], expected)
                        << w << " x " << h << " at " << x << ", " << y;
                }
    }
}

TEST(TransposeBitmap, MirrorsAboutTheDiagonalAndTwiceRestores) {
    TBitmap b;
    Fill(b, 6, 6, 0);
    for (int x = 0; x < 6; ++x)
        SetGray(b, x, 2, 255);    // a horizontal stripe in row 2
    b.ScanLine(4)[1 * 3 + 2] = 9; // one red byte at (1, 4)
    auto before = Bytes(b);
    TransposeBitmap(b);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(Gray(b, 2, y), 255);
    EXPECT_EQ(Gray(b, 3, 2), 0);
    EXPECT_EQ(b.ScanLine(1)[4 * 3 + 2], 9);
    TransposeBitmap(b);
    EXPECT_EQ(Bytes(b), before);
}

TEST(TransposeBitmap, LeavesANonSquareBitmapUnchanged) {
    TBitmap b;
    Fill(b, 4, 3, 0);
    SetGray(b, 3, 0, 50);
    auto before = Bytes(b);
    TransposeBitmap(b);
    EXPECT_EQ(Bytes(b), before);
}

TEST(RotateBitmap, ZeroDegreesChangesNothing) {
    TBitmap b;
    Fill(b, 7, 5, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            SetGray(b, x, y, uint8_t(x * 10 + y));
    auto before = Bytes(b);
    RotateBitmap(b, 0, clRed);
    EXPECT_EQ(Bytes(b), before);
}

TEST(RotateBitmap, UncoveredCornersTakeTheFillColour) {
    TBitmap b;
    Fill(b, 20, 20, 255);
    RotateBitmap(b, 45, clRed);
    const uint8_t* corner = b.ScanLine(0);
    EXPECT_EQ(corner[0], 0);   // blue
    EXPECT_EQ(corner[1], 0);   // green
    EXPECT_EQ(corner[2], 255); // red
    EXPECT_EQ(Gray(b, 10, 10), 255);
    Fill(b, 20, 20, 255);
    RotateBitmap(b, 45, TColor(0x80000000)); // the top byte is ignored: black
    EXPECT_EQ(Gray(b, 0, 0), 0);
}

// The mean row of the white pixels in a column.
double BarRow(TBitmap& b, int x) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < b.Height(); ++y)
        if (Gray(b, x, y) == 255) {
            sum += y;
            ++count;
        }
    return count ? sum / count : -1;
}

TEST(RotateBitmap, PositiveDegreesTurnClockwiseOnScreen) {
    for (int degrees : {18, -18}) {
        TBitmap b;
        Fill(b, 30, 30, 0);
        for (int y = 12; y <= 17; ++y)
            for (int x = 0; x < 30; ++x)
                SetGray(b, x, y, 255);
        RotateBitmap(b, degrees, clBlack);
        double left = BarRow(b, 4), right = BarRow(b, 25);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        if (degrees > 0)
            EXPECT_GT(right, left + 4) << "slopes down to the right";
        else
            EXPECT_LT(right, left - 4) << "slopes up to the right";
    }
}

TEST(RotateBitmap, QuarterTurnSamplesTheExpectedPixels) {
    // A quarter turn of a 4 x 4 picture about its centre (2, 2). The single-precision cosine
    // of the angle is a little below zero, so truncation decides which pixel is read: (3, 2)
    // reads column 1, row 1 rather than column 2.
    TBitmap b;
    Fill(b, 4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetGray(b, x, y, uint8_t(1 + x + 4 * y));
    RotateBitmap(b, 90, RGB(200, 200, 200));
    EXPECT_EQ(Gray(b, 0, 0), 200);
    EXPECT_EQ(Gray(b, 1, 0), uint8_t(1 + 0 + 4 * 3));
    EXPECT_EQ(Gray(b, 3, 2), uint8_t(1 + 1 + 4 * 1));
}

} // namespace
} // namespace kt
