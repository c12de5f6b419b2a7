#include "kt/classes/Exceptions.h"

#include "kt/classes/ValueReader.h"

namespace kt {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string result;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            char spec = pattern[i + 1];
            if (spec == '%') {
                result += '%';
                ++i;
                continue;
            }
            if ((spec == 's' || spec == 'd') && next != args.end()) {
                result += *next++;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

namespace {
bool ShowsAsIs(uint32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == '\\' || (cp >= 0xD800 && cp < 0xE000))
        return false;
    // Marks that turn the direction of the text after them, and line separators.
    return !(cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
             (cp >= 0x2066 && cp <= 0x2069));
}
} // namespace

std::string PrintableText(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        size_t n = DecodeUtf8(bytes, i, cp);
        if (n > 0 && ShowsAsIs(cp)) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        if (n == 0)
            n = 1;
        for (size_t k = 0; k < n; ++k, ++i) {
            if (bytes[i] == '\\') {
                out += "\\\\";
                continue;
            }
            out += "\\x";
            out += hex[uint8_t(bytes[i]) >> 4];
            out += hex[uint8_t(bytes[i]) & 15];
        }
    }
    return out;
}

std::string PrintableName(std::string_view name) {
    constexpr size_t kShown = 64;
    if (name.size() <= kShown)
        return PrintableText(name);
    // Not into the middle of a UTF-8 character.
    size_t cut = kShown;
    while (cut > kShown - 3 && (uint8_t(name[cut]) & 0xC0) == 0x80)
        --cut;
    return PrintableText(name.substr(0, cut)) + "...";
}

} // namespace kt
