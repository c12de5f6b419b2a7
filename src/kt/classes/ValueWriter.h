#pragma once
// Appends the values of a binary form stream: integers in their smallest width, strings in
// the type their length needs, the rest as the format lays them out.
#include "kt/Export.h"
#include "kt/classes/Extended.h"
#include "kt/classes/FormStream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kt {

class KT_API TValueWriter {
public:
    using Sink = std::function<void(std::string_view)>;

    const std::string& Data() const { return m_data; }
    std::string Take() { return std::move(m_data); }

    // With a sink, Flush hands it what is written so far, so that a long stream need not be
    // held whole: at once with `all`, else when there is enough of it to be worth a write.
    void SetSink(Sink sink) { m_sink = std::move(sink); }
    void Flush(bool all = false);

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
    // Values whose bytes `fill` appends to the buffer it is given, rather than made apart and
    // copied: a string of `length` bytes, in the type WriteString would give it, and binary
    // data of any length.
    using Fill = std::function<void(std::string&)>;
    void WriteString(size_t length, const Fill& fill);
    void WriteBinary(const Fill& fill);
    void WriteWString(const std::u16string& s);
    void WriteUtf8String(std::string_view s);
    // The text as UTF-8 (Utf16ToUtf8), encoded in place rather than in a copy of its own.
    void WriteUtf8String(const std::u16string& s);
    void WriteIdent(std::string_view s);
    void WriteBoolean(bool v) { WriteValueType(v ? vaTrue : vaFalse); }
    void WriteExtended(const TExtendedBytes& bytes);
    void WriteBinary(std::string_view bytes);

private:
    std::string m_data;
    Sink m_sink;
};

} // namespace kt
