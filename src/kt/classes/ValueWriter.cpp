/*
 * Encodes values at the end of one growing buffer: a type byte, then a length or count where the
 * type has one, then the bytes, numbers low byte first. The layouts are those that TValueReader
 * takes apart. Nothing here flushes by itself; the caller calls Flush between values, and without
 * a sink the buffer keeps everything until Take.
 */
#include "kt/classes/ValueWriter.h"

#include "kt/classes/ValueReader.h"

#include "kt/classes/Exceptions.h"

namespace kt {

void TValueWriter::WriteUInt32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        WriteByte(uint8_t(v >> (8 * i)));
}

void TValueWriter::WriteUInt64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        WriteByte(uint8_t(v >> (8 * i)));
}

// The length has to fit in one byte. An empty string is a lone zero byte, which a reader takes as
// the end of a list or set.
void TValueWriter::WriteShortString(std::string_view s) {
    if (s.size() > 255)
        throw EWriteError("Name longer than 255 bytes: " + PrintableName(s));
    WriteByte(uint8_t(s.size()));
    m_data += s;
}

void TValueWriter::WriteInteger(int64_t v) {
    // The narrowest signed range that holds the value wins: 127 fits vaInt8, but 128 goes out as
    // vaInt16 with bytes 80 00, since a lone 80 would read back as -128.
    if (v >= INT8_MIN && v <= INT8_MAX) {
        WriteValueType(vaInt8);
        WriteByte(uint8_t(v));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
        WriteValueType(vaInt16);
        WriteByte(uint8_t(v));
        WriteByte(uint8_t(v >> 8));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        WriteValueType(vaInt32);
        WriteUInt32(uint32_t(v));
    } else {
        WriteValueType(vaInt64);
        WriteUInt64(uint64_t(v));
    }
}

void TValueWriter::WriteString(std::string_view s) {
    if (s.size() <= 255) {
        WriteValueType(vaString);
        WriteShortString(s);
    } else {
        WriteLString(s);
    }
}

void TValueWriter::WriteString(size_t length, const Fill& fill) {
    if (length > UINT32_MAX)
        throw EWriteError("String too long for a form stream");
    if (length <= 255) {
        WriteValueType(vaString);
        WriteByte(uint8_t(length));
    } else {
        WriteValueType(vaLString);
        WriteUInt32(uint32_t(length));
    }
    m_data.reserve(m_data.size() + length);
    size_t start = m_data.size();
    fill(m_data);
    // The length is already in the buffer, so any other number of bytes would make a reader start
    // the next value in the wrong place. `fill` must only append.
    if (m_data.size() - start != length)
        throw EWriteError("String of another length than announced");
}

void TValueWriter::WriteBinary(const Fill& fill) {
    WriteValueType(vaBinary);
    // An index rather than a pointer, because `fill` may make the buffer reallocate.
    size_t at = m_data.size();
    WriteUInt32(0);
    fill(m_data);
    // The 4 bytes of the length field do not count; 300 bytes of data are patched in as 2C 01 00
    // 00.
    size_t length = m_data.size() - at - 4;
    if (length > UINT32_MAX)
        throw EWriteError("Binary value too long for a form stream");
    for (int i = 0; i < 4; ++i)
        m_data[at + size_t(i)] = char((length >> (8 * i)) & 0xFF);
}

void TValueWriter::WriteLString(std::string_view s) {
    if (s.size() > UINT32_MAX)
        throw EWriteError("String too long for a form stream");
    WriteValueType(vaLString);
    WriteUInt32(uint32_t(s.size()));
    m_data += s;
}

void TValueWriter::WriteWString(const std::u16string& s) {
    WriteValueType(vaWString);
    // The count is in UTF-16 units, half the number of bytes that follow.
    WriteUInt32(uint32_t(s.size()));
    m_data.reserve(m_data.size() + 2 * s.size());
    for (char16_t c : s) {
        WriteByte(uint8_t(c));
        WriteByte(uint8_t(c >> 8));
    }
}

void TValueWriter::WriteUtf8String(std::string_view s) {
    WriteValueType(vaUTF8String);
    WriteUInt32(uint32_t(s.size()));
    m_data += s;
}

void TValueWriter::WriteUtf8String(const std::u16string& s) {
    WriteValueType(vaUTF8String);
    WriteUInt32(uint32_t(Utf8Length(s)));
    AppendUtf8(m_data, s);
}

// Without `all`, less than 64 KB stays in the buffer. The sink gets a view of the buffer, which is
// emptied right after the call, so it must use or copy the bytes before it returns.
void TValueWriter::Flush(bool all) {
    constexpr size_t kChunk = size_t(1) << 16;
    if (!m_sink || m_data.empty() || (!all && m_data.size() < kChunk))
        return;
    m_sink(m_data);
    // What one huge value needed is given back rather than kept for the rest of the stream.
    if (m_data.capacity() > 4 * kChunk)
        m_data = std::string();
    else
        m_data.clear();
}

void TValueWriter::WriteIdent(std::string_view s) {
    WriteValueType(vaIdent);
    WriteShortString(s);
}

void TValueWriter::WriteExtended(const TExtendedBytes& bytes) {
    WriteValueType(vaExtended);
    m_data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void TValueWriter::WriteBinary(std::string_view bytes) {
    WriteValueType(vaBinary);
    WriteUInt32(uint32_t(bytes.size()));
    m_data += bytes;
}

} // namespace kt
