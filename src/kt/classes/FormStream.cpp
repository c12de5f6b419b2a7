/*
 * Recognises, strips and builds the resource header in front of a form stream. FormStreamOf checks
 * the header field by field, then demands the signature whether or not there was a header.
 * AddResourceHeader puts the result of ResourceHeader in front of the stream.
 */
#include "kt/classes/FormStream.h"

#include "kt/classes/Exceptions.h"

#include <cctype>

namespace kt {

bool HasResourceHeader(std::string_view data) {
    return data.size() >= 3 && uint8_t(data[0]) == 0xFF && data[1] == 0x0A && data[2] == 0;
}

std::string_view FormStreamOf(std::string_view data) {
    size_t start = 0;
    if (HasResourceHeader(data)) {
        size_t nul = data.find('\0', 3);
        // Six bytes must follow the NUL that ends the name: two of flags and four of length.
        if (nul == std::string_view::npos || data.size() < nul + 1 + 6)
            throw EReadError("Invalid resource header at offset 0: truncated", 0);
        size_t pos = nul + 1;
        unsigned flags = uint8_t(data[pos]) | unsigned(uint8_t(data[pos + 1])) << 8;
        if (flags != 0x1030)
            throw EReadError("Invalid resource header at offset " + std::to_string(pos) +
                                 ": memory flags are not 0x1030",
                             pos);
        pos += 2;
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | uint8_t(data[pos + size_t(i)]);
        // Those six bytes are known to be there, so the subtraction cannot wrap.
        if (length > data.size() - pos - 4)
            throw EReadError("Invalid resource header at offset " + std::to_string(pos) +
                                 ": length " + std::to_string(length) + " past the end of the file",
                             pos);
        start = pos + 4;
        // Bytes after the stated length are dropped; the result still points into the caller's
        // data.
        data = data.substr(start, length);
    }
    if (data.substr(0, 4) != kFilerSignature)
        throw EReadError("Invalid stream format at offset " + std::to_string(start) +
                             ": no TPF0 signature",
                         start);
    return data;
}

std::string AddResourceHeader(std::string_view stream, std::string_view className) {
    std::string out = ResourceHeader(stream.size(), className);
    out += stream;
    return out;
}

std::string ResourceHeader(size_t streamBytes, std::string_view className) {
    // The explicit length keeps the final NUL, which a plain C string would lose.
    std::string out("\xFF\x0A\x00", 3);
    for (char c : className)
        out += char(std::toupper(static_cast<unsigned char>(c)));
    out += '\0';
    out += "\x30\x10";
    uint32_t length = uint32_t(streamBytes);
    // Low byte first: a length of 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out += char((length >> (8 * i)) & 0xFF);
    return out;
}

} // namespace kt
