/*
 * Stateless helpers that turn integers into text, scale an integer by a ratio and encode a code
 * point. A zero divisor or a character that is no hexadecimal digit is answered with -1, not an
 * exception.
 */
#include "kt/sysutils/SysUtils.h"

#include <cstdio>

namespace kt {

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

std::string IntToHex(int64_t value, int digits) {
    char buf[32];
    // The unsigned cast prints a negative value as its two's complement, so -1 gives sixteen F's
    // whatever `digits` is.
    std::snprintf(buf, sizeof buf, "%0*llX", digits < 0 ? 0 : (digits > 16 ? 16 : digits),
                  static_cast<unsigned long long>(value));
    return buf;
}

int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    int64_t product = int64_t(value) * numerator;
    // Half the divisor is added to the magnitude and the sign put back last: 5 * 1 / 2 gives (5 +
    // 1) / 2 = 3, and -5 gives -3.
    int64_t half = (denominator < 0 ? -int64_t(denominator) : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (denominator < 0 ? -int64_t(denominator) : denominator);
    return static_cast<int>(negative ? -quotient : quotient);
}

int HexDigitToInt(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace kt
