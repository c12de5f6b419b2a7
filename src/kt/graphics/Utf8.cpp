/*
 * Splits UTF-8 text into characters without rejecting any input. Decoding steps forward one
 * character at a time, and the backward search runs the same decoder over its candidate start, so
 * both agree on where a character begins.
 */
#include "kt/graphics/Utf8.h"

#include <algorithm>

namespace kt {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

char32_t NextUtf8Char(std::string_view text, size_t& pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    // An ASCII byte, a stray continuation byte and anything from 0xF8 up have no followers.
    const int extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload: for E2 82 AC it is 0x0F, leaving 2, and the loop
    // builds 0x20AC.
    char32_t cp = extra == 0 ? b : char32_t(b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        // A cut or broken sequence gives up its lead byte only; the bytes after it are decoded
        // afresh.
        if (pos + size_t(k) >= text.size() ||
            !IsContinuation(static_cast<unsigned char>(text[pos + size_t(k)]))) {
            ++pos;
            return b;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + size_t(k)]) & 0x3F);
    }
    pos += size_t(extra) + 1;
    return cp;
}

size_t Utf8CharStart(std::string_view text, size_t pos) {
    if (pos >= text.size())
        return text.size();
    if (!IsContinuation(static_cast<unsigned char>(text[pos])))
        return pos;
    // A sequence is at most four bytes, and it starts at the nearest byte that is no
    // continuation; any other continuation byte stands alone.
    for (size_t start = pos; start > 0 && start + 3 > pos;) {
        --start;
        if (!IsContinuation(static_cast<unsigned char>(text[start]))) {
            // A broken sequence ends at start + 1, so `pos` then stands alone.
            size_t end = start;
            NextUtf8Char(text, end);
            return end > pos ? start : pos;
        }
    }
    return pos;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();)
        out.push_back(NextUtf8Char(text, i));
    return out;
}

} // namespace kt
