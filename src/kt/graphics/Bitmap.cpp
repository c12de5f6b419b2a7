/*
 * Holds the pixels in one zeroed block whose rows lie m_stride bytes apart. Size changes go
 * through Resize, which completes a new block before swapping it in, so a throw leaves the old
 * size and pixels. Pointers from ScanLine lead into that block and dangle after a resize or after
 * assigning to the bitmap.
 */
#include "kt/graphics/Bitmap.h"

#include "kt/graphics/Canvas.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kt {

namespace {

// Rounds three bytes a pixel up to a multiple of four: width 5 gives (15 + 3) & ~3 = 16, width 4
// stays at 12. The product is widened first so that a large width does not overflow int.
std::ptrdiff_t RowBytes(int width) {
    return (std::ptrdiff_t(width) * 3 + 3) & ~std::ptrdiff_t(3);
}

[[noreturn]] void TooLarge(int width, int height, const std::string& why) {
    throw EOutOfResources("Cannot make a bitmap of " + IntToStr(width) + " x " + IntToStr(height) +
                          " pixels: " + why);
}

} // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetPixelFormat(TPixelFormat value) {
    if (value == m_pixelFormat)
        return;
    if (value != pfDevice && value != pf24bit)
        throw EInvalidGraphic("Pixel format " + IntToStr(value) + " is not supported");
    m_pixelFormat = value;
}

void TBitmap::SetWidth(int value) {
    if (value == m_width)
        return;
    Resize(value, m_height);
}

void TBitmap::SetHeight(int value) {
    if (value == m_height)
        return;
    Resize(m_width, value);
}

void TBitmap::SetSize(int width, int height) {
    if (width == m_width && height == m_height)
        return;
    Resize(width, height);
}

void TBitmap::Resize(int width, int height) {
    if (width < 0 || height < 0)
        TooLarge(width, height, "a size cannot be negative");
    std::ptrdiff_t stride = RowBytes(width);
    // Dividing the limit avoids a product that could overflow. For height 1000 the limit is
    // 268435456 / 1000 = 268435 bytes a row: width 80000 (240000) passes, 90000 (270000) does not.
    if (height != 0 && stride > MaxBytes / height)
        TooLarge(width, height, ("more than " + std::to_string(MaxBytes) + " bytes").c_str());
    TZeroedBytes bits;
    try {
        bits = TZeroedBytes(size_t(stride) * size_t(height));
    } catch (const std::bad_alloc&) {
        TooLarge(width, height, "out of memory");
    }
    int keepRows = std::min(height, m_height);
    // Pixel bytes without the padding; each side steps by its own stride, as the two can differ.
    size_t keepBytes = size_t(std::min(width, m_width)) * 3;
    for (int y = 0; y < keepRows; ++y)
        std::memcpy(bits.data() + stride * y, m_bits.data() + m_stride * y, keepBytes);
    m_bits.swap(bits);
    m_width = width;
    m_height = height;
    m_stride = stride;
}

void TBitmap::CheckRow(int row) const {
    if (row < 0 || row >= m_height)
        throw EInvalidGraphic("Scan line index out of range: " + IntToStr(row) + " (height " +
                              IntToStr(m_height) + ")");
}

uint8_t* TBitmap::ScanLine(int row) {
    CheckRow(row);
    return m_bits.data() + m_stride * row;
}

const uint8_t* TBitmap::ScanLine(int row) const {
    CheckRow(row);
    return m_bits.data() + m_stride * row;
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    // Copied before any member changes, so a failed allocation leaves this bitmap whole.
    TZeroedBytes bits = source.m_bits;
    m_bits.swap(bits);
    m_width = source.m_width;
    m_height = source.m_height;
    m_stride = source.m_stride;
    m_pixelFormat = source.m_pixelFormat;
}

TCanvas& TBitmap::Canvas() {
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>(*this);
    return *m_canvas;
}

} // namespace kt
