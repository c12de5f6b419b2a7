#pragma once
// A bounds-checked cursor over a binary form stream that reads its values. Every read past
// the end, unknown value type or impossible length raises EReadError with the offset of the
// bytes at fault; nothing is read outside the buffer.
#include "kt/Export.h"
#include "kt/classes/Extended.h"
#include "kt/classes/FormStream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// The offsets of the last 0x0A bytes that a reader took as a value type, a length or a count:
// where to look when a stream that was copied as text (0x0D turned into 0x0A) fails to read.
struct KT_API TLineFeedTrail {
    std::array<size_t, 16> Offsets{};
    size_t Count = 0;

    void Add(size_t offset) { Offsets[Count++ % Offsets.size()] = offset; }
    // The kept offsets, the latest first.
    std::vector<size_t> Latest() const;
};

class KT_API TValueReader {
public:
    explicit TValueReader(std::string_view data) : m_data(data) {}
    // The stream `stream` found inside `file` (FormStreamOf): positions and the offsets of
    // errors count from the start of the file, as a person looking at the file counts.
    TValueReader(std::string_view file, std::string_view stream)
        : m_data(file.substr(0, size_t(stream.data() - file.data()) + stream.size())),
          m_pos(size_t(stream.data() - file.data())) {}

    size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos >= m_data.size(); }

    uint8_t ReadByte();
    uint8_t PeekByte() const;
    TValueType ReadValueType();
    TValueType PeekValueType() const;
    // True (and the 00 consumed) at the end of a property list, child list, list or set.
    bool EndOfList();
    void ReadListEnd();
    void ReadSignature();

    std::string ReadShortString();
    // The payload of an integer of `type` (vaInt8/16/32/64).
    int64_t ReadIntPayload(TValueType type);
    // An integer value of any width, type byte included.
    int64_t ReadInteger();
    // The bytes of a string value of `type`: vaString/vaLString/vaUTF8String as they are,
    // vaWString as UTF-16LE code units turned into UTF-8.
    std::string ReadStringPayload(TValueType type);
    std::u16string ReadWideStringPayload();
    // The same payload's bytes, two a unit, low byte first.
    std::string_view ReadWideStringBytes();
    TExtendedBytes ReadExtendedPayload();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    std::string_view ReadBytes(size_t count);
    // Skips one value of `type` whose type byte was read; lists, sets and collections whole.
    void SkipPayload(TValueType type, int depth = 0);

    // Raises EReadError for the bytes at `offset`, by default the position.
    [[noreturn]] void Error(const std::string& message) const { Error(message, m_pos); }
    [[noreturn]] void Error(const std::string& message, size_t offset) const;

    // From now on, every 0x0A byte read as a type, a length or a count goes into `trail`.
    void TrackLineFeeds(TLineFeedTrail* trail) { m_trail = trail; }

private:
    void Need(size_t count) const;

    std::string_view m_data;
    size_t m_pos = 0;
    TLineFeedTrail* m_trail = nullptr;
};

// UTF-16 code units as UTF-8 (unpaired surrogates as their three-byte forms).
KT_API std::string Utf16ToUtf8(const std::u16string& text);
// The same appended to `out`, and its length in bytes, without making it.
KT_API void AppendUtf8(std::string& out, const std::u16string& text);
KT_API size_t Utf8Length(const std::u16string& text);
// UTF-8 as UTF-16 code units; a byte that starts no valid sequence stands for itself.
KT_API std::u16string Utf8ToUtf16(std::string_view text);
// The same units handed to `unit` one at a time.
KT_API void ForEachUtf16Unit(std::string_view text, const std::function<void(char16_t)>& unit);
KT_API bool IsValidUtf8(std::string_view text);
// Length of the valid UTF-8 sequence at `i` of `text` and its code point in `cp`, or 0.
KT_API size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& cp);

} // namespace kt
