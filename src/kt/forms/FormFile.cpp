/*
 * Loads a form file whole, under a size limit, and turns it into a bare binary stream. The format
 * is detected from the bytes, not from the file's name: text is converted, binary data is reduced
 * to its stream, anything else raises. Parse and read errors are raised again with the file name
 * in front.
 */
#include "kt/forms/FormFile.h"

#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kt {

namespace {

// Read in chunks, so that a pipe or a device that never ends is given up on at the limit.
std::string ReadBounded(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw Exception("cannot read " + PrintableText(fileName) + ": " + std::strerror(errno));
    std::string data;
    char chunk[65536];
    // The last read usually comes up short and fails, yet gcount() still counts its bytes: a
    // 70000-byte file arrives as 65536 and then 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        data.append(chunk, size_t(in.gcount()));
        if (data.size() > kMaxFormFileBytes)
            throw Exception(PrintableText(fileName) + " is larger than " +
                            std::to_string(kMaxFormFileBytes >> 20) + " MiB");
    }
    // A folder opens but does not read.
    if (in.bad() || (data.empty() && !in.eof()))
        throw Exception("cannot read " + PrintableText(fileName));
    return data;
}

} // namespace

std::string ReadFormFile(const std::string& fileName) {
    std::string data = ReadBounded(fileName);
    try {
        switch (DetectFormFormat(data)) {
        case TFormFormat::Text:
            return ObjectTextToBinary(data);
        case TFormFormat::Binary:
            return std::string(FormStreamOf(data));
        case TFormFormat::Unknown:
            break;
        }
    } catch (const EParserError& e) {
        throw EParserError(PrintableText(fileName) + ": " + e.Message());
    } catch (const EReadError& e) {
        // The offset is passed on, so that it survives the new message.
        throw EReadError(PrintableText(fileName) + ": " + e.Message(), e.Offset());
    }
    throw Exception(PrintableText(fileName) + " is not a form file");
}

} // namespace kt
