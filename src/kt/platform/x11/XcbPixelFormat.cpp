#include "kt/platform/x11/XcbPixelFormat.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The C library's header spells C's _Bool, which GCC's C++ takes and clang's does not.
#if defined(__GNUC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#define KT_LIBC_CPU_FEATURES 1
#include <sys/platform/x86.h>
#endif
#endif

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace kt {

namespace {

const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen, uint8_t& depth) {
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen.root_visual) {
                depth = d.data->depth;
                return v.data;
            }
    return nullptr;
}

// Where a channel of 8 bits goes in a pixel: cut to the mask's width, moved to its place.
struct Channel {
    int Cut = 0;   // bits dropped from the 8
    int Shift = 0; // of the mask's lowest bit
    explicit Channel(uint32_t mask)
        : Cut(8 - std::min(std::popcount(mask), 8)), Shift(mask ? std::countr_zero(mask) : 0) {}
    uint32_t Place(uint8_t value) const { return uint32_t(value >> Cut) << Shift; }
};

} // namespace

std::optional<XcbPixelFormat> XcbPixelFormat::OfScreen(const xcb_setup_t& setup,
                                                       const xcb_screen_t& screen) {
    uint8_t depth = 0;
    const xcb_visualtype_t* visual = RootVisual(screen, depth);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || depth < 15 || depth > 24)
        return std::nullopt;
    XcbPixelFormat format;
    format.Depth = depth;
    format.MsbFirst = setup.image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    format.RedMask = visual->red_mask;
    format.GreenMask = visual->green_mask;
    format.BlueMask = visual->blue_mask;
    bool found = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(&setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) {
            format.BitsPerPixel = f.data->bits_per_pixel;
            format.ScanlinePad = f.data->scanline_pad;
            found = true;
        }
    const uint8_t bpp = format.BitsPerPixel;
    if (!found || (bpp != 16 && bpp != 24 && bpp != 32) || format.ScanlinePad % 8 != 0 ||
        format.ScanlinePad == 0)
        return std::nullopt;
    return format;
}

int XcbPixelFormat::RootVisualClass(const xcb_screen_t& screen) {
    uint8_t depth = 0;
    const xcb_visualtype_t* visual = RootVisual(screen, depth);
    return visual ? visual->_class : -1;
}

size_t XcbPixelFormat::RowBytes(int width) const {
    const size_t pad = ScanlinePad / 8;
    const size_t bytes = size_t(width) * (BitsPerPixel / 8);
    return (bytes + pad - 1) / pad * pad;
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Four pixels a shuffle: bytes 0-11 of 16 read become blue, green, red and a zero each. The
// loads read four bytes past the twelve, so the row must hold them; answers the pixels done.
__attribute__((target("ssse3"))) int ConvertRowShuffled(const uint8_t* s, uint8_t* d, int width) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4, s += 12, d += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(in, order));
    }
    return x;
}

bool HasShuffle() {
#if defined(KT_LIBC_CPU_FEATURES)
    // What the C library found at start: __builtin_cpu_supports would run CPUID again, which a
    // virtual machine makes slow.
    static const bool has = CPU_FEATURE_ACTIVE(SSSE3);
#else
    static const bool has = __builtin_cpu_supports("ssse3");
#endif
    return has;
}

} // namespace
#endif

void XcbPixelFormat::Convert(const uint8_t* src, size_t srcStride, int width, int height,
                             uint8_t* dst, size_t dstStride) const {
    const int bytes = BitsPerPixel / 8;
    // The usual screen: a pixel's bytes are blue, green, red, unused.
    if (bytes == 4 && !MsbFirst && std::endian::native == std::endian::little &&
        RedMask == 0xFF0000 && GreenMask == 0xFF00 && BlueMask == 0xFF) {
        // Whole pixels at a time: a start-up converts the whole window once, a click a switch.
        for (int y = 0; y < height; ++y, src += srcStride, dst += dstStride) {
            const uint8_t* s = src;
            uint8_t* d = dst;
            int x = 0;
#if defined(__x86_64__) || defined(__i386__)
            if (HasShuffle()) {
                x = ConvertRowShuffled(s, d, width);
                s += size_t(x) * 3;
                d += size_t(x) * 4;
            }
#endif
            // Four pixels from three words: a start-up's largest loop after the painting.
            for (; x + 4 <= width; x += 4, s += 12, d += 16) {
                uint32_t w[3];
                std::memcpy(w, s, 12);
                const uint32_t out[4] = {w[0] & 0xFFFFFF, w[0] >> 24 | (w[1] & 0xFFFF) << 8,
                                         w[1] >> 16 | (w[2] & 0xFF) << 16, w[2] >> 8};
                std::memcpy(d, out, 16);
            }
            for (; x < width; ++x, s += 3, d += 4) {
                const uint32_t pixel = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16;
                std::memcpy(d, &pixel, 4);
            }
        }
        return;
    }
    const Channel red(RedMask), green(GreenMask), blue(BlueMask);
    for (int y = 0; y < height; ++y, src += srcStride, dst += dstStride) {
        const uint8_t* s = src;
        uint8_t* d = dst;
        for (int x = 0; x < width; ++x, s += 3, d += bytes) {
            const uint32_t pixel = blue.Place(s[0]) | green.Place(s[1]) | red.Place(s[2]);
            for (int i = 0; i < bytes; ++i)
                d[i] = uint8_t(pixel >> (8 * (MsbFirst ? bytes - 1 - i : i)));
        }
    }
}

} // namespace kt
