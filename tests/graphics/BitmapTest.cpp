/*
 * Checks the pixel storage of TBitmap through its scan lines: layout, resizing, copying and PNG
 * files. Pixels are three bytes each, so byte x * 3 starts pixel x. Several tests write a marker
 * byte first and read it back after the operation, to show that a change kept the pixels or a
 * failure left them alone.
 */
#include "kt/graphics/Bitmap.h"
#include "kt/sysutils/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace kt {
namespace {

TEST(Bitmap, NewBitmapIsEmptyAndHasNoScanLines) {
    TBitmap b;
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_THROW(b.ScanLine(0), EInvalidGraphic);
}

TEST(Bitmap, ScanLinesAreRowsOfThreeBytesPerPixel) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetWidth(5);
    b.SetHeight(3);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    // Five pixels take 15 bytes. A row may be longer, so only the least distance is checked, and
    // its sign shows that rows run downwards in memory.
    EXPECT_GE(b.ScanLine(1) - b.ScanLine(0), 15);
    EXPECT_NO_THROW(b.ScanLine(2));
    EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, ResizeKeepsOverlapAndBlackensNewPixels) {
    TBitmap b;
    b.SetSize(2, 2);
    b.ScanLine(1)[3] = 7; // pixel (1, 1), blue
    b.SetWidth(4);
    b.SetHeight(3);
    EXPECT_EQ(b.ScanLine(1)[3], 7);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(b.ScanLine(2)[x], 0);
    b.SetSize(1, 1);
    EXPECT_EQ(b.ScanLine(0)[0], 0);
}

TEST(Bitmap, SizesThatCannotBeHeldRaiseAndChangeNothing) {
    struct Case {
        int width, height;
    };
    // Besides negative sizes, these are sizes whose byte count does not fit in 32 bits: 100000 x
    // 100000 pixels need 30,000,000,000 bytes.
    const Case cases[] = {{-1, 10}, {10, -1}, {100000, 100000}, {INT_MAX, INT_MAX}, {INT_MAX, 2}};
    for (const Case& c : cases) {
        TBitmap b;
        b.SetSize(3, 4);
        b.ScanLine(0)[0] = 9;
        try {
            b.SetSize(c.width, c.height);
            ADD_FAILURE() << c.width << " x " << c.height << " was accepted";
        } catch (const EOutOfResources& e) {
            EXPECT_NE(e.Message().find(IntToStr(c.width) + " x " + IntToStr(c.height)),
                      std::string::npos)
                << e.Message();
        }
        EXPECT_EQ(b.Width(), 3);
        EXPECT_EQ(b.Height(), 4);
        EXPECT_EQ(b.ScanLine(0)[0], 9);
    }
}

TEST(Bitmap, OnlyTwentyFourBitFormatsAreAccepted) {
    TBitmap b;
    EXPECT_NO_THROW(b.SetPixelFormat(pf24bit));
    EXPECT_THROW(b.SetPixelFormat(pf8bit), EInvalidGraphic);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
}

TEST(Bitmap, AssignCopiesSizeAndPixels) {
    TBitmap a, b;
    a.SetSize(3, 2);
    // Byte 8 is the last one of the row's three pixels, 2 * 3 + 2.
    a.ScanLine(1)[8] = 200;
    b.SetSize(10, 10);
    b.Assign(a);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.ScanLine(1)[8], 200);
    a.ScanLine(1)[8] = 1; // the copy is independent
    EXPECT_EQ(b.ScanLine(1)[8], 200);
}

TEST(Bitmap, PngRoundTripKeepsEveryByte) {
    TBitmap a;
    a.SetSize(7, 5);
    // Neighbouring bytes differ, so swapped channels or shifted rows would show. The largest
    // value, 4 * 31 + 20 * 7 = 264, wraps to 8.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x)
            a.ScanLine(y)[x] = uint8_t(y * 31 + x * 7);
    std::string file = ::testing::TempDir() + "kt_bitmap_roundtrip.png";
    a.SaveToFile(file);
    TBitmap b;
    b.LoadFromFile(file);
    std::remove(file.c_str());
    // Assertions, because the loops below read scan lines that a smaller bitmap would not have.
    ASSERT_EQ(b.Width(), 7);
    ASSERT_EQ(b.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(b.ScanLine(y)[x], a.ScanLine(y)[x]);
}

TEST(Bitmap, LoadingAMissingFileRaisesAndKeepsThePicture) {
    TBitmap b;
    b.SetSize(2, 2);
    EXPECT_THROW(b.LoadFromFile("/nonexistent/picture.png"), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 2);
    TBitmap empty;
    EXPECT_THROW(empty.SaveToFile(::testing::TempDir() + "kt_empty.png"), EInvalidGraphic);
}

} // namespace
} // namespace kt
