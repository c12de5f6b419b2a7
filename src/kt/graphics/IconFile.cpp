// The Windows icon file: a 6-byte header (0, type 1, image count), a 16-byte directory entry per
// image (width, height, colours, planes, bits, size and offset of its data), then the images,
// each a PNG file or a bitmap without file header: BITMAPINFOHEADER with twice the image's
// height, the palette, the colour rows and the AND mask rows (1 bit a pixel, 1 = transparent),
// both bottom-up and padded to four bytes. Little-endian throughout.
#include "kt/graphics/Icon.h"

#include "kt/sysutils/SysUtils.h"

#include <cstring>

namespace kt {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
// Together the images of one file decode to at most this many pixels (64 MiB), however its
// entries point into the data.
constexpr size_t kMaxPixels = size_t(1) << 24;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Does no bounds check; callers make sure both bytes exist. The uint8_t casts prevent sign
// extension: E8 03 gives 0x03E8, 1000.
uint16_t U16(std::string_view d, size_t at) {
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

uint32_t U32(std::string_view d, size_t at) {
    return uint32_t(U16(d, at)) | uint32_t(U16(d, at + 2)) << 16;
}

[[noreturn]] void Invalid(const std::string& what) {
    throw EInvalidGraphic("Invalid icon: " + what);
}

// Rounds a row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, so 8 units or 32
// bytes, of which 30 hold pixels.
size_t RowBytes(int width, int bitCount) {
    return (size_t(width) * size_t(bitCount) + 31) / 32 * 4;
}

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// The bitmap form of an image; `where` names it in messages.
TIconImage DecodeBitmap(std::string_view d, const std::string& where) {
    // The header reads below are unchecked and rely on these 40 bytes being there.
    if (d.size() < kInfoHeaderSize)
        Invalid(where + ": " + IntToStr(int64_t(d.size())) +
                " bytes, fewer than a bitmap header's 40");
    const uint32_t headerSize = U32(d, 0);
    // A longer header is accepted, its extra fields unread; its size then says where the palette
    // starts.
    if (headerSize < kInfoHeaderSize || headerSize > d.size())
        Invalid(where + ": a bitmap header of " + IntToStr(headerSize) + " bytes, not 40");
    const int32_t width = int32_t(U32(d, 4));
    const int32_t doubleHeight = int32_t(U32(d, 8));
    const int bitCount = U16(d, 14);
    const uint32_t compression = U32(d, 16);
    const uint32_t colorsUsed = U32(d, 32);
    // The stored height counts colour and mask rows together, 64 for an image 32 high. A negative
    // one ends up below 1 and is refused. With both sides at most 256, the size arithmetic further
    // down stays small.
    const int32_t height = doubleHeight / 2;
    if (width < 1 || width > TIconImage::MaxSize || doubleHeight % 2 != 0 || height < 1 ||
        height > TIconImage::MaxSize)
        Invalid(where + ": a bitmap of " + IntToStr(width) + " x " + IntToStr(doubleHeight) +
                " pixels; an icon's is 1 to 256 wide and twice its height (1 to 256) high");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        Invalid(where + ": " + IntToStr(bitCount) +
                " bits per pixel; an icon has 1, 4, 8, 16, 24 or 32");
    if (compression != kBiRgb)
        Invalid(where + ": compression " + IntToStr(compression) +
                "; icon bitmaps are uncompressed (0)");
    // Deeper bitmaps may carry a palette too, which only their position depends on.
    const size_t colors = colorsUsed || bitCount > 8 ? colorsUsed : size_t(1) << bitCount;
    // A colour count of 0 stands for the full palette up to 8 bits, so 16 entries at 4 bits. More
    // than the depth can index is refused, as are more than 256 at greater depths.
    if (colors > (bitCount <= 8 ? size_t(1) << bitCount : 256))
        Invalid(where + ": a palette of " + IntToStr(colorsUsed) + " colours at " +
                IntToStr(bitCount) + " bits per pixel");
    const size_t paletteAt = headerSize;
    // For 32 x 32 at 4 bits with a 40-byte header and 16 colours, the colour rows start at 104 and
    // take 16 bytes each, the mask starts at 616 with 4 bytes a row, and the end is 744.
    const size_t colorAt = paletteAt + colors * 4;
    const size_t colorRow = RowBytes(width, bitCount);
    const size_t maskAt = colorAt + colorRow * size_t(height);
    const size_t maskRow = RowBytes(width, 1);
    const size_t end = maskAt + maskRow * size_t(height);
    // A 32-bit image may leave its mask out: its alpha says it all.
    const bool hasMask = end <= d.size();
    // This one comparison covers the colour row reads below, which do no checks of their own. Only
    // 32-bit images may stop at maskAt.
    const size_t needed = bitCount == 32 ? maskAt : end;
    if (needed > d.size())
        Invalid(where + ": a " + IntToStr(width) + " x " + IntToStr(height) + " bitmap of " +
                IntToStr(bitCount) + " bits per pixel needs " + IntToStr(int64_t(needed)) +
                " bytes, the image has " + IntToStr(int64_t(d.size())));

    TIconImage image;
    image.Width = width;
    image.Height = height;
    image.BitCount = bitCount;
    image.Pixels.resize(size_t(width) * size_t(height));
    // Gathered over the whole image, because a single nonzero alpha byte decides whether the alpha
    // channel or the mask gives the transparency.
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const auto* row = reinterpret_cast<const uint8_t*>(d.data() + colorAt +
                                                           colorRow * size_t(height - 1 - y));
        uint32_t* out = &image.Pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            switch (bitCount) {
            case 32:
                pixel = Argb(row[x * 4 + 3], row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
                anyAlpha = anyAlpha || row[x * 4 + 3] != 0;
                break;
            case 24:
                pixel = Argb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            case 16: {
                // Five bits each for red, green and blue from the top down; the highest bit is
                // ignored.
                const unsigned v = row[x * 2] | row[x * 2 + 1] << 8;
                // Repeats the upper bits in the low ones so that the full range is reached: 31
                // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
                auto five = [](unsigned c) { return uint8_t(c << 3 | c >> 2); };
                pixel = Argb(255, five(v >> 10 & 31), five(v >> 5 & 31), five(v & 31));
                break;
            }
            default: {
                // Palette indexes are packed with the leftmost pixel in the highest bits. At 4
                // bits, pixel 0 uses shift 4 and pixel 1 shift 0; at 1 bit, pixel 0 uses shift 7.
                const int perByte = 8 / bitCount;
                const unsigned shift = unsigned(8 - bitCount * (x % perByte + 1));
                const size_t index = row[x / perByte] >> shift & ((1u << bitCount) - 1);
                // A palette may be shorter than the depth allows. With 10 colours at 4 bits, index
                // 12 would otherwise take its colour from the pixel rows that follow the palette.
                if (index >= colors)
                    Invalid(where + ": pixel (" + IntToStr(x) + ", " + IntToStr(y) +
                            ") is colour " + IntToStr(int64_t(index)) + " of a palette of " +
                            IntToStr(int64_t(colors)));
                const size_t at = paletteAt + index * 4;
                // A palette entry is blue, green, red and a fourth byte that is not used.
                pixel = Argb(255, uint8_t(d[at + 2]), uint8_t(d[at + 1]), uint8_t(d[at]));
                break;
            }
            }
            out[x] = pixel;
        }
    }
    // With alpha present the mask is ignored. If every alpha byte is 0 the image would be wholly
    // invisible, so the mask decides instead.
    if (bitCount == 32 && anyAlpha)
        return image;
    // Only 32-bit images can get here without a mask; for the other depths the length check above
    // already required it.
    if (!hasMask)
        Invalid(where + ": a 32-bit bitmap without alpha needs its mask: " +
                IntToStr(int64_t(end)) + " bytes, the image has " + IntToStr(int64_t(d.size())));
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint8_t*>(d.data() + maskAt + maskRow * size_t(height - 1 - y));
        uint32_t* out = &image.Pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            const bool transparent = row[x / 8] >> (7 - x % 8) & 1;
            // Replaces the alpha and keeps the colour, even under transparent pixels.
            out[x] = (out[x] & 0x00FFFFFFu) | (transparent ? 0u : 0xFF000000u);
        }
    }
    return image;
}

void Put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char(v >> 8 & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes 32 bits per pixel whatever the image's BitCount says, so no palette is needed and the
// colour rows follow the 40-byte header directly.
std::string EncodeBitmap(const TIconImage& image) {
    const int w = image.Width, h = image.Height;
    const size_t colorRow = RowBytes(w, 32), maskRow = RowBytes(w, 1);
    std::string out;
    out.reserve(kInfoHeaderSize + (colorRow + maskRow) * size_t(h));
    Put32(out, kInfoHeaderSize);
    Put32(out, uint32_t(w));
    Put32(out, uint32_t(2 * h));
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    Put32(out, kBiRgb);
    Put32(out, uint32_t((colorRow + maskRow) * size_t(h)));
    for (int i = 0; i < 4; ++i) // resolution and palette: none
        Put32(out, 0);
    // Rows go out from the bottom up. Four bytes a pixel need no padding, and Put32 of 0xAARRGGBB
    // gives the order blue, green, red, alpha that DecodeBitmap reads.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            Put32(out, image.Pixel(x, y));
    // Only fully transparent pixels set a mask bit; partial alpha leaves it 0. For an image
    // without any visible pixel the mask is what counts on loading, since DecodeBitmap then finds
    // no alpha.
    for (int y = h - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        // Bit 7 is the leftmost pixel: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < w; ++x)
            if ((image.Pixel(x, y) >> 24) == 0)
                row[size_t(x / 8)] = char(uint8_t(row[size_t(x / 8)]) | 0x80 >> (x % 8));
        out += row;
    }
    return out;
}

} // namespace

std::vector<TIconImage> DecodeIconFile(std::string_view d) {
    if (d.size() < kHeaderSize)
        Invalid(IntToStr(int64_t(d.size())) + " bytes, fewer than an icon file's 6-byte header");
    if (U16(d, 0) != 0 || U16(d, 2) != 1)
        Invalid("not an icon file: it starts " + IntToHex(uint8_t(d[0]), 2) + " " +
                IntToHex(uint8_t(d[1]), 2) + " " + IntToHex(uint8_t(d[2]), 2) + " " +
                IntToHex(uint8_t(d[3]), 2) + " where an icon file starts 00 00 01 00");
    const size_t count = U16(d, 4);
    if (count == 0)
        Invalid("the file holds no images");
    // Checked once for the whole directory, so the entry reads in the loop stay inside the data.
    // Two images need 6 + 32 = 38 bytes.
    if (kHeaderSize + count * kEntrySize > d.size())
        Invalid("the directory of " + IntToStr(int64_t(count)) + " images needs " +
                IntToStr(int64_t(kHeaderSize + count * kEntrySize)) + " bytes, the file has " +
                IntToStr(int64_t(d.size())));
    std::vector<TIconImage> images;
    images.reserve(count);
    size_t pixels = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        // Only size and offset are taken from the entry. Width, height and depth come from the
        // image data itself, so a directory that disagrees with it has no effect.
        const uint32_t size = U32(d, entry + 8);
        const uint32_t offset = U32(d, entry + 12);
        const std::string where = "image " + IntToStr(int64_t(i + 1)) + " of " +
                                  IntToStr(int64_t(count)) + " (offset " + IntToStr(offset) + ")";
        // The offset is tested first so that the subtraction cannot wrap; adding the two 32-bit
        // values instead could overflow and pass.
        if (offset > d.size() || size > d.size() - offset)
            Invalid(where + ": its " + IntToStr(size) + " bytes run past the end of the file (" +
                    IntToStr(int64_t(d.size())) + " bytes)");
        const std::string_view data = d.substr(offset, size);
        // The length test comes first because memcmp reads 8 bytes. Data without the signature is
        // taken as a bitmap.
        const bool png = data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0;
        TIconImage image =
            png ? DecodePng(data, "Invalid icon: " + where) : DecodeBitmap(data, where);
        pixels += image.Pixels.size();
        // The limit itself is allowed: 256 images of 256 x 256 reach exactly 2^24 pixels, and one
        // more image is refused.
        if (pixels > kMaxPixels)
            Invalid(where + ": the images hold more than " + IntToStr(int64_t(kMaxPixels)) +
                    " pixels together");
        images.push_back(std::move(image));
    }
    return images;
}

std::string EncodeIconFile(const std::vector<TIconImage>& images) {
    if (images.empty())
        throw EInvalidGraphic("Cannot save an icon without images");
    // The count field in the header has 16 bits; a larger number would be cut off.
    if (images.size() > 0xFFFF)
        throw EInvalidGraphic("Cannot save an icon of " + IntToStr(int64_t(images.size())) +
                              " images; a file holds at most 65535");
    // All images are encoded before the directory is written, since its entries need their sizes.
    std::vector<std::string> data;
    for (const TIconImage& image : images) {
        // Windows keeps its largest icons as PNG; every other size as a bitmap.
        const bool png = image.Width == TIconImage::MaxSize || image.Height == TIconImage::MaxSize;
        data.push_back(png ? EncodePng(image) : EncodeBitmap(image));
    }
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, unsigned(images.size()));
    // Data starts right after the directory. With two images the first lies at 38, and if it takes
    // 1000 bytes the second lies at 1038.
    size_t offset = kHeaderSize + images.size() * kEntrySize;
    for (size_t i = 0; i < images.size(); ++i) {
        out += char(images[i].Width & 0xFF); // 256 is written as 0
        out += char(images[i].Height & 0xFF);
        out += '\0'; // colours: none below 256
        out += '\0';
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, uint32_t(data[i].size()));
        Put32(out, uint32_t(offset));
        offset += data[i].size();
    }
    // The order must match the loop above, which worked out the offsets with no gaps between
    // images.
    for (const std::string& d : data)
        out += d;
    return out;
}

} // namespace kt
