// Union, offset and intersection of rectangles, with the empty ones the paint code meets.
#include "kt/graphics/Types.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {

struct PairCase {
    const char* what;
    TRect a, b;
    TRect united, overlap;
};

const PairCase kPairs[] = {
    {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 15}, {0, 0, 20, 15}, {5, 5, 10, 10}},
    {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
    // Right and bottom lie outside: rectangles that only touch do not overlap.
    {"touching", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 20, 10}, {}},
    {"apart", {0, 0, 2, 2}, {8, 9, 10, 12}, {0, 0, 10, 12}, {}},
    {"negative coordinates",
     {-10, -10, 0, 0},
     {-5, -20, 5, -5},
     {-10, -20, 5, 0},
     {-5, -10, 0, -5}},
    // An empty rectangle adds nothing to a union, wherever it lies.
    {"empty, far away", {4, 4, 8, 8}, {100, 100, 100, 120}, {4, 4, 8, 8}, {}},
    {"empty, inverted", {4, 4, 8, 8}, {50, 50, -50, -50}, {4, 4, 8, 8}, {}},
    {"all zero", {4, 4, 8, 8}, {}, {4, 4, 8, 8}, {}},
    {"both empty", {3, 3, 3, 9}, {7, 1, 2, 1}, {}, {}},
};

TEST(RectTest, UnionAndIntersectionEitherWay) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Union(c.b), c.united);
        EXPECT_EQ(c.b.Union(c.a), c.united);
        EXPECT_EQ(c.a.Intersect(c.b), c.overlap);
        EXPECT_EQ(c.b.Intersect(c.a), c.overlap);
        EXPECT_EQ(IntersectRect(c.a, c.b), c.overlap);
    }
}

TEST(RectTest, OffsetMovesWithoutResizing) {
    const TRect r{1, 2, 11, 22};
    EXPECT_EQ(r.Offset(5, -7), (TRect{6, -5, 16, 15}));
    EXPECT_EQ(r.Offset(0, 0), r);
    EXPECT_EQ(r.Offset(-3, 4).Offset(3, -4), r);
    EXPECT_EQ(r.Offset(-30, 40).Width(), r.Width());
    // An empty rectangle stays empty, moved.
    EXPECT_EQ((TRect{5, 5, 5, 9}).Offset(2, 2), (TRect{7, 7, 7, 11}));
    EXPECT_TRUE((TRect{5, 5, 5, 9}).Offset(2, 2).IsEmpty());
}

} // namespace
