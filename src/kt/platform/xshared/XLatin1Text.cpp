/*
 * Converts between UTF-8 and Latin-1 byte by byte, relying on Latin-1 codes being the first 256
 * Unicode code points.
 */
#include "kt/platform/xshared/XLatin1Text.h"

#include <algorithm>

namespace kt {

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            latin1 += char(c);
            ++i;
            continue;
        }
        // The lead byte gives the length to skip; a stray continuation byte counts as 1.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // U+0080 to U+00FF are the two-byte sequences that start with C2 or C3.
        const bool fits = (c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                          (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80;
        // For é, C3 A9: 3 << 6 is C0, and with 29 it makes E9.
        latin1 += fits ? char(((c & 0x03) << 6) | (utf8[i + 1] & 0x3F)) : '?';
        // A sequence cut short must not move past the end.
        i += std::min(length, utf8.size() - i);
    }
    return latin1;
}

void AppendLatin1AsUtf8(std::string& to, std::string_view latin1) {
    to.reserve(to.size() + latin1.size());
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            to += char(c);
        } else {
            to += char(0xC0 | (c >> 6));
            to += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace kt
