// The focus rectangle: a dotted frame of inverted pixels that a second drawing takes away.
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "support/BitmapTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

using namespace testing_support;

// What an inverted black pixel becomes.
constexpr TColor kWhite = RGB(255, 255, 255);

// 'X' inverted (white on black paper), '.' untouched.
std::vector<std::string> Picture(TBitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = b.Canvas().Pixel(x, y);
            // The question mark catches any other colour, such as the red of the pen or the blue
            // of the brush, and so makes the comparison fail.
            row += c == kWhite ? 'X' : c == clBlack ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The rectangle is relative to the origin, while the picture shows the surface itself, one string
// for each of its 5 rows of 7 pixels.
struct FocusCase {
    const char* name;
    TRect rect;
    TPoint origin;
    std::vector<std::string> picture;
};

class FocusRect : public testing::TestWithParam<FocusCase> {};

// Inverting the same pixels twice restores them, so the second drawing needs the same rectangle
// and the same origin as the first. The origin is set back to zero before the pixels are read,
// because reading goes through it too.
TEST_P(FocusRect, InvertsAlternatePixelsOfTheFrameAndASecondDrawingUndoesIt) {
    const FocusCase& c = GetParam();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    Clear(b, 7, 5, clBlack);
    b.Canvas().SetOrigin(c.origin);
    b.Canvas().Pen().SetColor(clRed); // neither pen nor brush plays a part
    b.Canvas().Brush().SetColor(clBlue);
    b.Canvas().DrawFocusRect(c.rect);
    b.Canvas().SetOrigin({0, 0}); // the picture in surface pixels
    EXPECT_EQ(Picture(b), c.picture);
    b.Canvas().SetOrigin(c.origin);
    b.Canvas().DrawFocusRect(c.rect);
    b.Canvas().SetOrigin({0, 0});
    EXPECT_EQ(Picture(b), std::vector<std::string>(5, "......."));
}

// The pictures follow one rule: a frame pixel is inverted when its surface x + y is even. In
// "Shifted" the frame starts at (1, 1), sum 2, so that corner is inverted, while (1, 2), sum 3, is
// not. Right and bottom are exclusive: a width of 7 ends at column 6. "OneRow" has its top and
// bottom edges on the same row, which must not be inverted twice. In "FarOutside" the edges lie
// beyond the surface, so nothing shows, and the side of 2000000000 still fits a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Canvas, FocusRect,
    testing::Values(FocusCase{"Frame",
                              Rect(0, 0, 7, 5),
                              {0, 0},
                              {"X.X.X.X", //
                               ".......", //
                               "X.....X", //
                               ".......", //
                               "X.X.X.X"}},
                    // The checkerboard stays fixed to the surface when the origin moves.
                    FocusCase{"Shifted",
                              Rect(0, 0, 5, 3),
                              {1, 1},
                              {".......", //
                               ".X.X.X.", //
                               ".......", //
                               ".X.X.X.", //
                               "......."}},
                    FocusCase{"OneRow",
                              Rect(1, 2, 6, 3),
                              {0, 0},
                              {".......", ".......", "..X.X..", ".......", "......."}},
                    // Cut by the surface: what shows of the frame, no more.
                    FocusCase{"Clipped",
                              Rect(2, 1, 20, 20),
                              {0, 0},
                              {".......", //
                               "...X.X.", //
                               "..X....", //
                               ".......", //
                               "..X...."}},
                    FocusCase{
                        "Empty", Rect(3, 3, 3, 5), {0, 0}, std::vector<std::string>(5, ".......")},
                    FocusCase{"FarOutside",
                              Rect(-1000000000, -1000000000, 1000000000, 1000000000),
                              {0, 0},
                              std::vector<std::string>(5, ".......")}),
    [](const testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

} // namespace
} // namespace kt
