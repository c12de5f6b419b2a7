// The X11 platform's pixels: the toolkit's BGR rows in the screen's own format, and PutImage's
// pieces under the server's request size.
#include "kt/platform/x11/XcbPixelFormat.h"
#include "kt/platform/x11/XcbPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kt;

namespace {

XcbPixelFormat Format(uint8_t depth, uint8_t bpp, bool msbFirst, uint32_t red, uint32_t green,
                      uint32_t blue) {
    XcbPixelFormat f;
    f.Depth = depth;
    f.BitsPerPixel = bpp;
    f.MsbFirst = msbFirst;
    f.RedMask = red;
    f.GreenMask = green;
    f.BlueMask = blue;
    return f;
}

} // namespace

// Two rows of two pixels, the source with a padded stride and the target with padding that
// must stay untouched: each channel keeps its top bits, in the server's byte order.
TEST(XcbPixelFormat, ConvertsToEachScreenFormat) {
    // blue, green, red: (0x12, 0x34, 0x56) and (0xFF, 0x80, 0x01); the second row the same.
    const uint8_t src[2][8] = {{0x12, 0x34, 0x56, 0xFF, 0x80, 0x01, 0xEE, 0xEE},
                               {0x12, 0x34, 0x56, 0xFF, 0x80, 0x01, 0xEE, 0xEE}};
    struct Case {
        const char* name;
        XcbPixelFormat format;
        std::vector<uint8_t> row; // the two pixels' bytes
    };
    const Case cases[] = {
        {"32 bits, least significant byte first",
         Format(24, 32, false, 0xFF0000, 0xFF00, 0xFF),
         {0x12, 0x34, 0x56, 0x00, 0xFF, 0x80, 0x01, 0x00}},
        {"32 bits, most significant byte first",
         Format(24, 32, true, 0xFF0000, 0xFF00, 0xFF),
         {0x00, 0x56, 0x34, 0x12, 0x00, 0x01, 0x80, 0xFF}},
        {"32 bits, red and blue swapped",
         Format(24, 32, false, 0xFF, 0xFF00, 0xFF0000),
         {0x56, 0x34, 0x12, 0x00, 0x01, 0x80, 0xFF, 0x00}},
        {"24 bits",
         Format(24, 24, false, 0xFF0000, 0xFF00, 0xFF),
         {0x12, 0x34, 0x56, 0xFF, 0x80, 0x01}},
        // 0x56>>3=0x0A, 0x34>>2=0x0D, 0x12>>3=0x02: 0101 0001 1010 0010 = 0x51A2
        // 0x01>>3=0, 0x80>>2=0x20, 0xFF>>3=0x1F: 0000 0100 0001 1111 = 0x041F
        {"16 bits 5-6-5", Format(16, 16, false, 0xF800, 0x07E0, 0x1F), {0xA2, 0x51, 0x1F, 0x04}},
        {"16 bits 5-6-5, most significant byte first",
         Format(16, 16, true, 0xF800, 0x07E0, 0x1F),
         {0x51, 0xA2, 0x04, 0x1F}},
        // 0x56>>3=0x0A, 0x34>>3=0x06, 0x12>>3=0x02: 0010 1000 1100 0010 = 0x28C2
        // 0, 0x80>>3=0x10, 0x1F: 0000 0010 0001 1111 = 0x021F
        {"15 bits 5-5-5", Format(15, 16, false, 0x7C00, 0x03E0, 0x1F), {0xC2, 0x28, 0x1F, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t stride = c.row.size() + 3;
        std::vector<uint8_t> dst(stride * 2, 0xAA);
        c.format.Convert(&src[0][0], sizeof src[0], 2, 2, dst.data(), stride);
        for (size_t y = 0; y < 2; ++y) {
            const std::vector<uint8_t> row(dst.begin() + y * stride,
                                           dst.begin() + y * stride + c.row.size());
            EXPECT_EQ(row, c.row) << "row " << y;
            for (size_t i = c.row.size(); i < stride; ++i)
                EXPECT_EQ(dst[y * stride + i], 0xAA) << "padding of row " << y;
        }
    }
}

// The usual screen's format converts pixels in groups (of four, by shuffles where the processor
// has them, which read past the group): every width, the groups' end and the pixels after them,
// with each pixel's own bytes.
TEST(XcbPixelFormat, ConvertsEveryWidthOfTheUsualScreen) {
    const XcbPixelFormat f = Format(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
    for (int width = 1; width <= 13; ++width) {
        SCOPED_TRACE(width);
        const size_t srcStride = size_t(width) * 3 + 1, dstStride = size_t(width) * 4 + 4;
        std::vector<uint8_t> src(srcStride * 2);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = uint8_t(i * 37 + 11);
        std::vector<uint8_t> dst(dstStride * 2, 0xAA);
        f.Convert(src.data(), srcStride, width, 2, dst.data(), dstStride);
        for (size_t y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* s = &src[y * srcStride + size_t(x) * 3];
                const uint8_t* d = &dst[y * dstStride + size_t(x) * 4];
                EXPECT_EQ(std::vector<uint8_t>(d, d + 4),
                          std::vector<uint8_t>({s[0], s[1], s[2], 0}))
                    << "pixel " << x << " of row " << y;
            }
            for (size_t i = size_t(width) * 4; i < dstStride; ++i)
                EXPECT_EQ(dst[y * dstStride + i], 0xAA) << "padding of row " << y;
        }
    }
}

TEST(XcbPixelFormat, RowsArePaddedToTheScanlineUnit) {
    XcbPixelFormat f = Format(16, 16, false, 0xF800, 0x07E0, 0x1F);
    EXPECT_EQ(f.RowBytes(3), 8u); // 6 bytes, padded to 32 bits
    f.ScanlinePad = 16;
    EXPECT_EQ(f.RowBytes(3), 6u);
    EXPECT_EQ(Format(24, 32, false, 0xFF0000, 0xFF00, 0xFF).RowBytes(5), 20u);
}

// Every pixel of the rectangle goes in exactly one piece, and no piece is larger than allowed.
TEST(SplitForPutImage, CoversTheRectangleInPiecesUnderTheLimit) {
    const XcbPixelFormat f = Format(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
    struct Case {
        PlatformRect rect;
        size_t maxBytes;
        size_t pieces;
    };
    const Case cases[] = {
        {{10, 20, 406, 225}, 1 << 20, 1}, // fits whole
        {{0, 0, 406, 225}, 262120, 2},    // 161 rows of 1624 bytes, then the rest
        {{3, 4, 100, 7}, 400, 7},         // exactly one row a piece
        {{0, 0, 5000, 2}, 4096, 2 * 5},   // a row too long: columns of 625 pixels
        {{0, 0, 1, 1}, 1, 1},             // less than a pixel: still one piece
        {{0, 0, 0, 5}, 4096, 0},          // nothing to send
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.W << "x" << c.rect.H << " under " << c.maxBytes);
        const std::vector<PlatformRect> pieces = SplitForPutImage(c.rect, f, c.maxBytes);
        EXPECT_EQ(pieces.size(), c.pieces);
        std::vector<int> covered(size_t(c.rect.W) * size_t(c.rect.H), 0);
        for (const PlatformRect& p : pieces) {
            if (p.W > 1 || p.H > 1) {
                EXPECT_LE(f.RowBytes(p.W) * size_t(p.H), c.maxBytes);
            }
            ASSERT_GE(p.X, c.rect.X);
            ASSERT_GE(p.Y, c.rect.Y);
            ASSERT_LE(p.X + p.W, c.rect.X + c.rect.W);
            ASSERT_LE(p.Y + p.H, c.rect.Y + c.rect.H);
            for (int y = p.Y; y < p.Y + p.H; ++y)
                for (int x = p.X; x < p.X + p.W; ++x)
                    ++covered[size_t(y - c.rect.Y) * size_t(c.rect.W) + size_t(x - c.rect.X)];
        }
        for (int n : covered)
            ASSERT_EQ(n, 1);
    }
}
