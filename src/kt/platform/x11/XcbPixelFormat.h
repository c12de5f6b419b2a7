#pragma once
// How the screen's windows hold their pixels in an image of Z format, and the conversion of the
// toolkit's 24-bit BGR rows into it.
#include <cstddef>
#include <cstdint>
#include <optional>

struct xcb_setup_t;
struct xcb_screen_t;

namespace kt {

struct XcbPixelFormat {
    uint8_t Depth = 24;
    uint8_t BitsPerPixel = 32; // 16, 24 or 32
    uint8_t ScanlinePad = 32;  // rows start on multiples of this many bits
    bool MsbFirst = false;     // the image byte order
    uint32_t RedMask = 0xFF0000;
    uint32_t GreenMask = 0x00FF00;
    uint32_t BlueMask = 0x0000FF;

    // The format of the screen's root visual; nothing when it has no direct colour of 15 to 24
    // bits in pixels of 16, 24 or 32 bits.
    static std::optional<XcbPixelFormat> OfScreen(const xcb_setup_t& setup,
                                                  const xcb_screen_t& screen);
    // The visual class of the screen's root visual (XCB_VISUAL_CLASS_*), or -1.
    static int RootVisualClass(const xcb_screen_t& screen);

    size_t RowBytes(int width) const;
    // Converts `width` x `height` BGR pixels (`srcStride` bytes a row) into `dst`; each channel
    // keeps its top bits.
    void Convert(const uint8_t* src, size_t srcStride, int width, int height, uint8_t* dst,
                 size_t dstStride) const;
};

} // namespace kt
