// 32-bit images as PNG in memory, through libpng's simplified interface.
#include "kt/graphics/Icon.h"

#include "kt/sysutils/SysUtils.h"

#include <png.h>

#include <cstring>

namespace kt {

TIconImage DecodePng(std::string_view data, const std::string& where) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        throw EInvalidGraphic(where + ": not a readable PNG: " + png.message);
    // Refused before libpng allocates anything for the pixels.
    if (png.width < 1 || png.height < 1 || png.width > unsigned(TIconImage::MaxSize) ||
        png.height > unsigned(TIconImage::MaxSize)) {
        const std::string size = IntToStr(png.width) + " x " + IntToStr(png.height);
        png_image_free(&png);
        throw EInvalidGraphic(where + ": a PNG of " + size +
                              " pixels; an icon's sides are 1 to 256");
    }
    // Whatever colour type the file uses, libpng converts it on reading to four 8-bit samples per
    // pixel, with alpha not premultiplied.
    png.format = PNG_FORMAT_BGRA;
    TIconImage image;
    image.Width = int(png.width);
    image.Height = int(png.height);
    std::vector<uint8_t> bytes(size_t(image.Width) * size_t(image.Height) * 4);
    // A row stride of 0 means tightly packed rows, top row first, which matches the size given to
    // the buffer.
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        const std::string why = png.message;
        png_image_free(&png);
        throw EInvalidGraphic(where + ": not a readable PNG: " + why);
    }
    image.Png = true;
    image.Pixels.resize(bytes.size() / 4);
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const uint8_t* p = &bytes[i * 4];
        // Bytes 10 20 30 FF (hex) become 0xFF302010: alpha in the top byte, blue in the lowest,
        // whatever the host's byte order.
        image.Pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    return image;
}

// Image.Pixels must hold Width * Height entries, top row first, since libpng reads that many from
// the packed buffer without knowing its length.
std::string EncodePng(const TIconImage& image) {
    std::vector<uint8_t> bytes(image.Pixels.size() * 4);
    for (size_t i = 0; i < image.Pixels.size(); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + size_t(k)] = uint8_t(image.Pixels[i] >> (8 * k));
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.Width);
    png.height = png_uint_32(image.Height);
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only stores in size the bytes the PNG needs.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, bytes.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Cannot encode a PNG: ") + png.message);
    std::string out(size, '\0');
    // Here size goes in as the buffer's capacity and comes back as the bytes written, so the
    // string is cut to it afterwards.
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, bytes.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Cannot encode a PNG: ") + png.message);
    out.resize(size);
    return out;
}

} // namespace kt
