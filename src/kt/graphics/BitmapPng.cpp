// PNG files for TBitmap, through libpng's simplified interface.
#include "kt/graphics/Bitmap.h"

#include "kt/sysutils/SysUtils.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace kt {

void TBitmap::SaveToFile(const std::string& fileName) const {
    // PNG has no images of zero width or height.
    if (m_width == 0 || m_height == 0)
        throw EInvalidGraphic("Cannot save an empty bitmap to " + fileName);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(m_width);
    image.height = png_uint_32(m_height);
    // Three bytes a pixel, blue first, matching the bitmap's rows, so the block is written without
    // conversion here.
    image.format = PNG_FORMAT_BGR;
    // The positive stride tells libpng that the rows run top-down; it counts components, which are
    // single bytes here.
    if (!png_image_write_to_file(&image, fileName.c_str(), 0, m_bits.data(), png_int_32(m_stride),
                                 nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw EInvalidGraphic("Cannot write " + fileName + ": " + why);
    }
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fileName.c_str()))
        throw EInvalidGraphic("Cannot read " + fileName + ": " + image.message);
    // Set after the header is read, because that call stores the file's own format here; libpng
    // then converts to this one.
    image.format = PNG_FORMAT_BGR;
    // Larger values would not fit the int parameters of SetSize.
    if (image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu) {
        png_image_free(&image);
        throw EInvalidGraphic("Cannot read " + fileName + ": picture too large");
    }
    // Read into a bitmap of its own so that a failure leaves this one unchanged.
    TBitmap loaded;
    try {
        // Raises EOutOfResources for a picture over MaxBytes; libpng's read state has to be freed
        // before the exception goes on.
        loaded.SetSize(int(image.width), int(image.height));
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    // BGR has no alpha, so libpng blends transparent pixels onto this background: a fully
    // transparent one comes out black.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, loaded.m_bits.data(), png_int_32(loaded.m_stride),
                               nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw EInvalidGraphic("Cannot read " + fileName + ": " + why);
    }
    // From here nothing throws; `loaded` takes the old block and frees it on return.
    m_bits.swap(loaded.m_bits);
    m_width = loaded.m_width;
    m_height = loaded.m_height;
    m_stride = loaded.m_stride;
    m_pixelFormat = pf24bit;
}

} // namespace kt
