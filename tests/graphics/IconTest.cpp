// Icon files: every bitmap depth and PNG read to the pixel, round trips, and hostile data.
#include "kt/graphics/Icon.h"
#include "kt/sysutils/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kt {
namespace {

// Appends v low byte first, whatever the byte order of the machine, and drops what lies above 16
// bits: 0x0120 becomes the bytes 20 01.
void Put16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}

// The low half goes first, so the four bytes are little-endian as a whole: 0x00102030 becomes 30
// 20 10 00.
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// An icon file around the given image data, each entry pointing at its own data.
std::string IconFile(const std::vector<std::string>& images) {
    std::string s;
    Put16(s, 0);
    Put16(s, 1);
    Put16(s, unsigned(images.size()));
    // Image data starts behind the 6-byte header and the whole directory of 16 bytes per entry: at
    // 22 for one image, at 38 for two. Each pass of the loop then moves the offset on by the size
    // of the data it has just described.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const std::string& data : images) {
        s += std::string("\x10\x10\x00\x00", 4); // the size the entry claims is not used
        Put16(s, 1);
        Put16(s, 32);
        Put32(s, uint32_t(data.size()));
        Put32(s, offset);
        offset += uint32_t(data.size());
    }
    // The data must follow in the order of the entries and without gaps, or the offsets written
    // above would point elsewhere.
    for (const std::string& data : images)
        s += data;
    return s;
}

// The defaults make a 3 x 2 bitmap of 8 bits. A test must set `value` before it calls Bitmap,
// because calling an empty std::function throws.
struct BitmapSpec {
    int width = 3;
    int height = 2;
    int bitCount = 8;
    // Goes into the header as it stands, independent of palette.size(), so a test can make the
    // header disagree with the palette that follows it.
    uint32_t colorsUsed = 0;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;           // 0x00RRGGBB
    std::function<uint32_t(int, int)> value; // a palette index, or the pixel's own bits
    std::function<bool(int, int)> masked = [](int, int) { return false; };
    bool withMask = true;
};

// The bitmap of an icon image: header, palette, colour rows and mask rows, bottom-up.
std::string Bitmap(const BitmapSpec& b) {
    std::string s;
    Put32(s, 40);
    Put32(s, uint32_t(b.width));
    // The header's height counts the colour rows and the mask rows together, so 2 rows are written
    // as 4. It is doubled even when withMask is false. The error messages expected below quote
    // this doubled number, as in "300 x 4".
    Put32(s, uint32_t(2 * b.height));
    Put16(s, 1);
    Put16(s, unsigned(b.bitCount));
    Put32(s, b.compression);
    for (int i = 0; i < 3; ++i)
        Put32(s, 0);
    Put32(s, b.colorsUsed);
    Put32(s, 0);
    // Low byte first, 0x00RRGGBB lands in the file as blue, green, red and a zero byte.
    for (uint32_t c : b.palette)
        Put32(s, c);
    // Rows are padded to whole groups of 32 bits. Three pixels of 24 bits are 72 bits: (72 + 31) /
    // 32 = 3 groups, so 12 bytes of which 9 are used.
    const size_t colorRow = (size_t(b.width) * size_t(b.bitCount) + 31) / 32 * 4;
    // The mask has one bit per pixel with the same padding: 3 pixels take 4 bytes, 33 pixels take
    // 8.
    const size_t maskRow = (size_t(b.width) + 31) / 32 * 4;
    for (int y = b.height - 1; y >= 0; --y) {
        std::string row(colorRow, '\0');
        for (int x = 0; x < b.width; ++x) {
            const uint32_t v = b.value(x, y);
            if (b.bitCount >= 8) {
                // Deep pixels are whole bytes, lowest first. At 24 bits, pixel 1 fills bytes 3 to
                // 5 of the row.
                for (int k = 0; k < b.bitCount / 8; ++k)
                    row[size_t(x * b.bitCount / 8 + k)] = char(v >> (8 * k));
            } else {
                // Shallow pixels share a byte, the leftmost in the high bits: at 4 bits, pixel 0
                // is shifted by 8 - 4 - 0 = 4 and pixel 1 by 8 - 4 - 4 = 0. The row starts zeroed,
                // so OR is enough, but a value wider than bitCount would spill into its left
                // neighbour.
                const int bit = x * b.bitCount;
                row[size_t(bit / 8)] =
                    char(uint8_t(row[size_t(bit / 8)]) | v << (8 - b.bitCount - bit % 8));
            }
        }
        s += row;
    }
    // A set bit marks a masked pixel, bit 0x80 being the leftmost of its byte. Without a mask the
    // condition fails at once and the data ends after the colour rows.
    for (int y = b.height - 1; b.withMask && y >= 0; --y) {
        std::string row(maskRow, '\0');
        for (int x = 0; x < b.width; ++x)
            if (b.masked(x, y))
                row[size_t(x / 8)] = char(uint8_t(row[size_t(x / 8)]) | 0x80 >> (x % 8));
        s += row;
    }
    return s;
}

// Calls `pixel` row by row from the top, left to right, for values of the form 0xAARRGGBB. Sizes
// are not checked, so tests can also build images that an icon must refuse.
TIconImage Image(int w, int h, std::function<uint32_t(int, int)> pixel) {
    TIconImage image;
    image.Width = w;
    image.Height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Pixels.push_back(pixel(x, y));
    return image;
}

// Sixteen different colours, so a wrongly read 4-bit index shows up as a wrong pixel.
const std::vector<uint32_t> kPalette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

TEST(Icon, ReadsEveryBitmapDepthWithItsMask) {
    // 3 x 2 pixels, so that every row is padded; the middle pixel of the top row is masked.
    auto masked = [](int x, int y) { return x == 1 && y == 0; };
    // Numbers the six pixels 0 to 5, so swapped rows or columns are noticed. The 4-bit case turns
    // this into the odd indices 1 to 11, which stay inside its palette.
    auto index = [](int x, int y) { return uint32_t(x + 3 * y); };
    const struct {
        int bitCount;
        std::vector<uint32_t> palette;
        std::function<uint32_t(int, int)> value;
        std::function<uint32_t(int, int)> rgb; // what each pixel shows, without alpha
    } cases[] = {
        {1,
         {0x000000, 0xFFFFFF},
         [](int x, int y) { return uint32_t((x + y) % 2); },
         [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; }},
        {4, kPalette16, [&](int x, int y) { return index(x, y) * 2 + 1; },
         [&](int x, int y) { return kPalette16[index(x, y) * 2 + 1]; }},
        {8, std::vector<uint32_t>(256, 0x123456), index, [](int, int) { return 0x123456u; }},
        // 5-5-5: 31 is full, 16 widens to 0x84.
        {16,
         {},
         [](int x, int) { return x == 0   ? 0x7C00u
                                 : x == 1 ? 0x03E0u
                                          : 0x0210u; },
         [](int x, int) { return x == 0   ? 0xFF0000u
                                 : x == 1 ? 0x00FF00u
                                          : 0x008484u; }},
        {24,
         {},
         [&](int x, int y) { return 0x010203u * (index(x, y) + 1); },
         [&](int x, int y) { return 0x010203u * (index(x, y) + 1); }},
        // All alpha 0: the mask decides, as for the older depths.
        {32,
         {},
         [&](int x, int y) { return 0x00102030u + index(x, y); },
         [&](int x, int y) { return 0x102030u + index(x, y); }},
        // A palette that a 24-bit bitmap need not have moves its pixels along.
        {24,
         {0xFFFFFF, 0xFFFFFF},
         [](int, int) { return 0x0A0B0Cu; },
         [](int, int) { return 0x0A0B0Cu; }},
    };
    // Each case goes through a complete file: Bitmap encodes `value`, IconFile wraps it, and the
    // loaded pixels must equal `rgb` plus the alpha that the mask yields.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitCount);
        BitmapSpec spec;
        spec.bitCount = c.bitCount;
        spec.palette = c.palette;
        // Up to 8 bits the count stays 0 and the full palette of 2, 16 or 256 colours is written.
        // Above that, only the count tells the reader that a palette is there; without it the two
        // white entries of the last case would be read as pixels.
        if (c.bitCount > 8)
            spec.colorsUsed = uint32_t(c.palette.size());
        spec.value = c.value;
        spec.masked = masked;
        TIcon icon;
        icon.LoadFromStream(IconFile({Bitmap(spec)}));
        ASSERT_EQ(icon.Images().size(), 1u);
        const TIconImage& image = icon.Images()[0];
        EXPECT_EQ(image.BitCount, c.bitCount);
        EXPECT_FALSE(image.Png);
        ASSERT_EQ(image.Width, 3);
        ASSERT_EQ(image.Height, 2);
        // A masked pixel loses its alpha but keeps its colour: in the 8-bit case (1, 0) is
        // 0x00123456 and the others are 0xFF123456.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.Pixel(x, y), c.rgb(x, y) | (masked(x, y) ? 0u : 0xFF000000u))
                    << x << "," << y;
    }
}

TEST(Icon, ThirtyTwoBitAlphaWinsOverTheMaskAndTheMaskMayBeMissing) {
    BitmapSpec spec;
    spec.bitCount = 32;
    // Alpha is 0, 0x40 and 0x80 in columns 0 to 2. One alpha above 0 is enough for the alpha to
    // count, though the mask marks every pixel.
    spec.value = [](int x, int) { return uint32_t(x * 0x40) << 24 | 0x336699u; };
    spec.masked = [](int, int) { return true; };
    for (bool withMask : {true, false}) {
        spec.withMask = withMask;
        TIcon icon;
        icon.LoadFromStream(IconFile({Bitmap(spec)}));
        // Column 0 has alpha 0 of its own and keeps its colour; column 2 stays half transparent in
        // spite of the mask.
        EXPECT_EQ(icon.Images()[0].Pixel(0, 1), 0x00336699u);
        EXPECT_EQ(icon.Images()[0].Pixel(2, 0), 0x80336699u);
    }
}

TEST(Icon, RoundTripsBitmapsAndPngsAndKeepsTheBytesItLoaded) {
    TIcon icon;
    // Alpha, red and green all depend on the position, so a shifted row or a lost channel changes
    // the pixels.
    auto gradient = [](int x, int y) {
        return uint32_t((x * 7 + y) & 0xFF) << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x5A;
    };
    icon.AddImage(Image(16, 16, gradient));
    icon.AddImage(Image(33, 7, gradient)); // rows padded, mask rows too
    icon.AddImage(Image(256, 256, gradient));
    const std::string file = icon.SaveToStream();
    TIcon copy;
    copy.LoadFromStream(file);
    ASSERT_EQ(copy.Images().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy.Images()[i].Pixels, icon.Images()[i].Pixels);
        EXPECT_EQ(copy.Images()[i].Png, i == 2); // the largest size as PNG
    }
    // Loading and saving without a change in between must give the same bytes, not merely the same
    // pixels.
    EXPECT_EQ(copy.SaveToStream(), file);

    // A file written elsewhere (here: a 4-bit bitmap) comes back byte for byte, until changed.
    BitmapSpec spec;
    // Icon images made by AddImage are not the only source of data: this depth shows that the
    // loaded bytes themselves are kept, palette and all.
    spec.bitCount = 4;
    spec.palette = kPalette16;
    spec.value = [](int x, int) { return uint32_t(x); };
    const std::string foreign = IconFile({Bitmap(spec)});
    copy.LoadFromStream(foreign);
    EXPECT_EQ(copy.SaveToStream(), foreign);
    // A changed icon can no longer be answered with the loaded bytes. What is saved now must hold
    // both images, the first with the pixels it had before.
    copy.AddImage(Image(1, 1, [](int, int) { return 0xFF000000u; }));
    EXPECT_NE(copy.SaveToStream(), foreign);
    TIcon again;
    again.LoadFromStream(copy.SaveToStream());
    EXPECT_EQ(again.Images().size(), 2u);
    EXPECT_EQ(again.Images()[0].Pixels, copy.Images()[0].Pixels);
}

TEST(Icon, ReadsPngImagesAmongBitmaps) {
    const TIconImage square =
        Image(20, 20, [](int x, int y) { return (x + y) % 3 ? 0xFF00FF00u : 0x200000FFu; });
    BitmapSpec spec;
    spec.bitCount = 24;
    spec.value = [](int, int) { return 0xABCDEFu; };
    TIcon icon;
    // The two kinds of image stand side by side in one file, so each must be recognised by its own
    // data; the directory entries are alike but for size and offset.
    icon.LoadFromStream(IconFile({Bitmap(spec), EncodePng(square)}));
    ASSERT_EQ(icon.Images().size(), 2u);
    EXPECT_TRUE(icon.Images()[1].Png);
    EXPECT_EQ(icon.Images()[1].Pixels, square.Pixels);
    EXPECT_EQ(icon.Width(), 20); // the image nearest to 32 x 32
    // The choice is by distance: from 16, width 20 is 4 away and width 3 is 13 away. From 2 the
    // small image wins, 1 against 18, and beyond the largest size the largest is returned.
    EXPECT_EQ(icon.Nearest(16)->Width, 20);
    EXPECT_EQ(icon.Nearest(2)->Width, 3);
    EXPECT_EQ(icon.Nearest(64)->Width, 20);
}

// Each case breaks one thing in a file that otherwise loads. The expected message may be just a
// part of the real one, since it is searched for, not compared.
TEST(Icon, HostileDataRaisesAClearErrorAndLeavesTheIconAsItWas) {
    BitmapSpec good;
    good.bitCount = 4;
    good.palette = kPalette16;
    good.value = [](int, int) { return 1u; };
    // Works on a copy of `good`, so no case sees the changes of another.
    auto bitmap = [&](std::function<void(BitmapSpec&)> change) {
        BitmapSpec b = good;
        change(b);
        return Bitmap(b);
    };
    // Overwrites four bytes of a finished file. With the first entry starting at 6, its data size
    // lies at 14 and its offset at 18.
    auto withEntry = [](std::string file, size_t at, uint32_t v) {
        std::string bytes;
        Put32(bytes, v);
        file.replace(at, 4, bytes);
        return file;
    };
    // The image data begins at 22 and has 120 bytes: 40 of header, 64 of palette, two colour rows
    // and two mask rows of 4 bytes each. The truncated case relies on this sum.
    const std::string one = IconFile({Bitmap(good)});
    std::string pngSignature("\x89PNG\r\n\x1a\n", 8);
    std::string manyPngs;
    {
        // One 256 x 256 PNG that 300 entries all point at: 300 times 65,536 pixels.
        const std::string png = EncodePng(Image(256, 256, [](int, int) { return 0u; }));
        // Written by hand because IconFile would store a separate copy for each entry. The data
        // starts at 6 + 16 * 300 = 4806, and 256 images of 65,536 pixels reach exactly 16,777,216,
        // so image 257 is the first one too many.
        Put16(manyPngs, 0);
        Put16(manyPngs, 1);
        Put16(manyPngs, 300);
        for (int i = 0; i < 300; ++i) {
            manyPngs += std::string(8, '\0');
            Put32(manyPngs, uint32_t(png.size()));
            Put32(manyPngs, 6 + 16 * 300);
        }
        manyPngs += png;
    }
    const struct {
        const char* name;
        std::string data;
        std::string message;
    } cases[] = {
        {"empty", "", "Invalid icon: 0 bytes, fewer than an icon file's 6-byte header"},
        {"cursor", std::string("\0\0\2\0\1\0", 6),
         "Invalid icon: not an icon file: it starts 00 00 02 00 where an icon file starts 00 00 01 "
         "00"},
        {"a PNG file", pngSignature + std::string(30, '\0'),
         "Invalid icon: not an icon file: it starts 89 50 4E 47"},
        {"no images", std::string("\0\0\1\0\0\0", 6), "Invalid icon: the file holds no images"},
        {"short directory", one.substr(0, 16),
         "Invalid icon: the directory of 1 images needs 22 bytes, the file has 16"},
        {"offset past the end", withEntry(one, 18, 5000),
         "Invalid icon: image 1 of 1 (offset 5000): its"},
        {"size past the end", withEntry(one, 14, 0xFFFFFFFF),
         "Invalid icon: image 1 of 1 (offset 22): its 4294967295 bytes run past the end"},
        {"small header", IconFile({bitmap([](BitmapSpec&) {}).replace(0, 1, "\x0C")}),
         "Invalid icon: image 1 of 1 (offset 22): a bitmap header of 12 bytes, not 40"},
        {"too wide", IconFile({bitmap([](BitmapSpec& b) { b.width = 300; })}),
         "a bitmap of 300 x 4 pixels; an icon's is 1 to 256 wide"},
        {"no width", IconFile({bitmap([](BitmapSpec& b) { b.width = 0; })}),
         "a bitmap of 0 x 4 pixels"},
        {"odd height", IconFile({bitmap([](BitmapSpec&) {}).replace(8, 1, "\x05")}),
         "a bitmap of 3 x 5 pixels"},
        {"two bits", IconFile({bitmap([](BitmapSpec& b) { b.bitCount = 2; })}),
         "2 bits per pixel; an icon has 1, 4, 8, 16, 24 or 32"},
        {"compressed", IconFile({bitmap([](BitmapSpec& b) { b.compression = 2; })}),
         "compression 2; icon bitmaps are uncompressed (0)"},
        {"palette too large", IconFile({bitmap([](BitmapSpec& b) { b.colorsUsed = 17; })}),
         "a palette of 17 colours at 4 bits per pixel"},
        {"palette of a deep bitmap too large", IconFile({bitmap([](BitmapSpec& b) {
             b.bitCount = 24;
             // At four bytes per colour this makes 2^32 bytes, which wraps to 0 in 32-bit
             // arithmetic, so a size computed that way would seem to fit.
             b.colorsUsed = 0x40000000;
         })}),
         "a palette of 1073741824 colours at 24 bits per pixel"},
        {"colour outside the palette", IconFile({bitmap([](BitmapSpec& b) {
             // The count and the palette shrink together, so the file is consistent and only the
             // index 5 at x = 2 is out of range.
             b.colorsUsed = 2;
             b.palette.resize(2);
             b.value = [](int x, int) { return x == 2 ? 5u : 0u; };
         })}),
         "image 1 of 1 (offset 22): pixel (2, 0) is colour 5 of a palette of 2"},
        {"truncated bitmap", IconFile({Bitmap(good).substr(0, 100)}),
         "a 3 x 2 bitmap of 4 bits per pixel needs 120 bytes, the image has 100"},
        {"32 bits, no alpha, no mask", IconFile({bitmap([](BitmapSpec& b) {
             // The value 1 inherited from `good` has alpha 0, so only a mask could tell what is
             // visible. The palette must go as well: its 64 bytes would otherwise lie where pixels
             // and mask are looked for.
             b.bitCount = 32;
             b.palette.clear();
             b.withMask = false;
         })}),
         "a 32-bit bitmap without alpha needs its mask"},
        {"broken PNG", IconFile({pngSignature + std::string(40, 'x')}),
         "Invalid icon: image 1 of 1 (offset 22): not a readable PNG"},
        {"truncated PNG",
         IconFile({EncodePng(Image(8, 8, [](int x, int) { return uint32_t(x); })).substr(0, 60)}),
         "Invalid icon: image 1 of 1 (offset 22): not a readable PNG"},
        {"PNG too large", IconFile({EncodePng(Image(257, 3, [](int, int) { return 0u; }))}),
         "a PNG of 257 x 3 pixels; an icon's sides are 1 to 256"},
        {"many images of one PNG", manyPngs,
         "image 257 of 300 (offset 4806): the images hold more than 16777216 pixels together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIcon icon;
        // The icon holds a good image first, so a failed load that had already cleared or replaced
        // something would be seen below.
        icon.LoadFromStream(one);
        const std::string before = icon.SaveToStream();
        int changes = 0;
        // Set after the good load, which therefore does not count; a failed load must not announce
        // a change.
        icon.OnChange = [&] { ++changes; };
        try {
            icon.LoadFromStream(c.data);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(icon.SaveToStream(), before);
        EXPECT_EQ(icon.Images().size(), 1u);
        EXPECT_EQ(changes, 0);
    }
}

TEST(Icon, ReadsTheFuzzSeedsThatAnotherProgramWrote) {
    // Written by a short Python script, not by this code: every depth, PNG, masks and alpha.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_ICON_SEEDS)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode keeps the bytes as they are on platforms that translate line ends in text
        // files.
        std::ifstream in(entry.path(), std::ios::binary);
        TIcon icon;
        icon.LoadFromStream(std::string(std::istreambuf_iterator<char>(in), {}));
        EXPECT_FALSE(icon.Empty());
        ++files;
    }
    // Without a lower limit, a folder with no seeds in it would pass.
    EXPECT_GE(files, 4);
}

TEST(Icon, AddImageRefusesSizesAnIconCannotHold) {
    TIcon icon;
    EXPECT_THROW(icon.AddImage(Image(0, 4, [](int, int) { return 0u; })), EInvalidGraphic);
    // One more than the 256 pixels that a side may have.
    EXPECT_THROW(icon.AddImage(Image(257, 4, [](int, int) { return 0u; })), EInvalidGraphic);
    TIconImage wrongCount = Image(4, 4, [](int, int) { return 0u; });
    // Leaves 15 pixels for a size of 4 x 4; Width and Height alone look valid.
    wrongCount.Pixels.pop_back();
    EXPECT_THROW(icon.AddImage(wrongCount), EInvalidGraphic);
    EXPECT_TRUE(icon.Empty());
    // No refused image was added, and an icon without images cannot be saved either, just as a
    // file without images cannot be loaded.
    EXPECT_THROW(icon.SaveToStream(), EInvalidGraphic);
}

} // namespace
} // namespace kt
