#include "kt/classes/ValueWriter.h"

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

void TValueWriter::WriteShortString(std::string_view s) {
    if (s.size() > 255)
        throw EWriteError("Name longer than 255 bytes: " + PrintableName(s));
    WriteByte(uint8_t(s.size()));
    m_data += s;
}

void TValueWriter::WriteInteger(int64_t v) {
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

void TValueWriter::WriteLString(std::string_view s) {
    if (s.size() > UINT32_MAX)
        throw EWriteError("String too long for a form stream");
    WriteValueType(vaLString);
    WriteUInt32(uint32_t(s.size()));
    m_data += s;
}

void TValueWriter::WriteWString(const std::u16string& s) {
    WriteValueType(vaWString);
    WriteUInt32(uint32_t(s.size()));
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
