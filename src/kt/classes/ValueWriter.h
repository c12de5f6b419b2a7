#pragma once
// Appends the values of a binary form stream: integers in their smallest width, strings in
// the type their length needs, the rest as the format lays them out.
#include "kt/Export.h"
#include "kt/classes/Extended.h"
#include "kt/classes/FormStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

class KT_API TValueWriter {
public:
    const std::string& Data() const { return m_data; }
    std::string Take() { return std::move(m_data); }

    void WriteByte(uint8_t b) { m_data += char(b); }
    void WriteValueType(TValueType t) { WriteByte(t); }
    void WriteListEnd() { WriteByte(0); }
    void WriteSignature() { m_data += kFilerSignature; }
    void WriteUInt32(uint32_t v);
    void WriteUInt64(uint64_t v);
    // Names: at most 255 bytes (EWriteError otherwise).
    void WriteShortString(std::string_view s);

    void WriteInteger(int64_t v);
    // Bytes as they are: vaString up to 255 bytes, vaLString beyond.
    void WriteString(std::string_view s);
    void WriteLString(std::string_view s);
    void WriteWString(const std::u16string& s);
    void WriteUtf8String(std::string_view s);
    void WriteIdent(std::string_view s);
    void WriteBoolean(bool v) { WriteValueType(v ? vaTrue : vaFalse); }
    void WriteExtended(const TExtendedBytes& bytes);
    void WriteBinary(std::string_view bytes);

private:
    std::string m_data;
};

} // namespace kt
