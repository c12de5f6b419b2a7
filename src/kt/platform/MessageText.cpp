/*
 * Turns the UTF-8 text of a message into lines that fit a pixel width. Decoding comes first and
 * gives code points, so wrapping never cuts a multi-byte character. The wrapper then splits the
 * text into paragraphs at line breaks and fills each one greedily, adding up widths from the
 * caller's measure function. Nothing is kept between calls.
 */
#include "kt/platform/MessageText.h"

namespace kt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int WidthOf(std::u32string_view text, const std::function<int(char32_t)>& width) {
    int total = 0;
    for (const char32_t c : text)
        total += width(c);
    return total;
}

void WrapLine(std::u32string_view text, int maxWidth, const std::function<int(char32_t)>& width,
              std::vector<std::u32string>& lines) {
    std::u32string line;
    int lineWidth = 0;
    bool wrapped = false; // the spaces at a wrap go with it
    const auto finish = [&](std::u32string done) {
        while (!done.empty() && done.back() == U' ')
            done.pop_back();
        lines.push_back(std::move(done));
        wrapped = true;
    };
    for (const char32_t c : text) {
        const int w = width(c);
        // A line takes at least one character even if that alone is wider than maxWidth, so no
        // empty line is emitted for it.
        if (!line.empty() && lineWidth + w > maxWidth) {
            // Indentation is no place to wrap.
            const size_t space = line.find_last_of(U' ');
            if (c == U' ') {
                finish(std::move(line));
                line.clear();
            } else if (space != std::u32string::npos && line.find_first_not_of(U' ') < space) {
                // With maxWidth 5 and every character 1 wide, "ab cdef" overflows at 'e': "ab" is
                // finished and "cd" is carried over to become "cdef".
                finish(line.substr(0, space));
                line.erase(0, space + 1);
            } else {
                finish(std::move(line));
                line.clear();
            }
            // The carried tail still takes up room, so it is measured again; a cleared line gives
            // 0.
            lineWidth = WidthOf(line, width);
        }
        if (c == U' ' && wrapped && line.empty())
            continue;
        wrapped = false;
        line += c;
        lineWidth += w;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::u32string DecodeUtf8Lossy(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        const int length = c < 0x80                ? 1
                           : c >= 0xC2 && c < 0xE0 ? 2
                           : c >= 0xE0 && c < 0xF0 ? 3
                           : c >= 0xF0 && c < 0xF5 ? 4
                                                   : 0;
        if (length == 0 || i + length > utf8.size()) {
            text += length == 1 ? char32_t(c) : kReplacement;
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: E2 82 AC starts as 2, then becomes 0x82
        // and 0x20AC.
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = utf8[i + k];
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no characters.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid =
            valid && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        text += valid ? code : kReplacement;
        // After a bad sequence only its lead byte is skipped, so E2 41 42 gives U+FFFD, 'A', 'B'.
        i += valid ? size_t(length) : 1;
    }
    return text;
}

std::vector<std::u32string> WrapMessageText(std::u32string_view text, int maxWidth,
                                            const std::function<int(char32_t)>& width) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The extra pass past the end acts as a line break and flushes the last paragraph; empty
        // text thus gives one empty line.
        const char32_t c = i < text.size() ? text[i] : U'\n';
        if (c == U'\r' || c == U'\n') {
            WrapLine(paragraph, maxWidth, width, lines);
            paragraph.clear();
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
        } else if (c == U'\t') {
            paragraph += U"    ";
        } else {
            paragraph += c;
        }
    }
    return lines;
}

} // namespace kt
