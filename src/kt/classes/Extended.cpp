/*
 * Converts between ten little-endian bytes and long double by arithmetic alone, so the host's own
 * layout does not matter. Bytes 0 to 7 hold the 64-bit mantissa with its explicit top bit; bytes 8
 * and 9 hold the 15-bit exponent and the sign. Both directions settle NaN and infinity first and
 * scale the rest with ldexp.
 */
#include "kt/classes/Extended.h"

#include <cmath>
#include <limits>

namespace kt {

long double ExtendedToLongDouble(const TExtendedBytes& b) {
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | b[size_t(i)];
    unsigned word = b[8] | unsigned(b[9]) << 8;
    bool negative = (word & 0x8000) != 0;
    int exponent = int(word & 0x7FFF);
    long double value;
    if (exponent == 0x7FFF) {
        bool nan = (mantissa & 0x7FFFFFFFFFFFFFFFull) != 0;
        value = nan ? std::numeric_limits<long double>::quiet_NaN()
                    : std::numeric_limits<long double>::infinity();
    } else {
        // Denormals use the exponent of the smallest normal.
        int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // The mantissa is taken as an integer, hence the extra 63: exponent 16383 with mantissa
        // 0x8000000000000000 gives 2^63 * 2^-63 = 1.
        value = std::ldexp(static_cast<long double>(mantissa), e);
    }
    return negative ? -value : value;
}

TExtendedBytes LongDoubleToExtended(long double value) {
    TExtendedBytes b{};
    unsigned word = std::signbit(value) ? 0x8000u : 0u;
    uint64_t mantissa = 0;
    if (std::isnan(value)) {
        word |= 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        word |= 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        long double fraction = std::frexp(std::fabs(value), &e); // in [0.5, 1)
        int exponent = e - 1 + 16383;
        int shift = 64;
        // 2^-16383 arrives here as 0.5 with exponent 0, so shift 63 gives mantissa 2^62. A shift
        // of 0 or less leaves a signed zero.
        if (exponent <= 0) { // denormal
            shift = 64 + exponent - 1;
            exponent = 0;
        }
        if (exponent >= 0x7FFF) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else if (shift > 0) {
            long double scaled = std::ldexp(fraction, shift);
            mantissa = scaled >= 18446744073709551615.0L ? ~0ull : uint64_t(scaled);
        }
        word |= unsigned(exponent);
    }
    for (int i = 0; i < 8; ++i)
        b[size_t(i)] = uint8_t(mantissa >> (8 * i));
    b[8] = uint8_t(word);
    b[9] = uint8_t(word >> 8);
    return b;
}

} // namespace kt
