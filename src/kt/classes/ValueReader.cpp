/*
 * Decodes a form stream through one moving position, and converts text between UTF-8 and UTF-16. A
 * value is read in two steps: ReadValueType takes its type byte, then a payload function given
 * that type takes the rest. Bounds are checked before the position moves, so it never passes the
 * end of the data. The text functions keep no state and share two decoders, ForEachCodePoint for
 * UTF-16 and DecodeUtf8 for UTF-8.
 */
#include "kt/classes/ValueReader.h"
#include "kt/sysutils/SysUtils.h"

#include "kt/classes/Exceptions.h"

namespace kt {

void TValueReader::Error(const std::string& message, size_t offset) const {
    throw EReadError(message, offset);
}

// Compares with what is left instead of adding to the position, so a huge count from the stream
// cannot wrap around and pass.
void TValueReader::Need(size_t count) const {
    if (count > m_data.size() - m_pos)
        Error("Stream read error: unexpected end of stream (" + std::to_string(count) +
              (count == 1 ? " byte" : " bytes") + " needed, " +
              std::to_string(m_data.size() - m_pos) + " left)");
}

std::vector<size_t> TLineFeedTrail::Latest() const {
    std::vector<size_t> latest;
    // Offsets is a ring: after 18 additions the walk starts at slot 1 (the 18th), goes on to slot
    // 0 and slot 15, and stops at slot 2 with 16 offsets.
    for (size_t i = Count; i > 0 && latest.size() < Offsets.size(); --i)
        latest.push_back(Offsets[(i - 1) % Offsets.size()]);
    return latest;
}

uint8_t TValueReader::ReadByte() {
    Need(1);
    uint8_t b = uint8_t(m_data[m_pos++]);
    if (b == 0x0A && m_trail)
        m_trail->Add(m_pos - 1);
    return b;
}

uint8_t TValueReader::PeekByte() const {
    Need(1);
    return uint8_t(m_data[m_pos]);
}

TValueType TValueReader::ReadValueType() {
    uint8_t b = ReadByte();
    // Checked before the cast, so the switches on a type see no code above vaDouble. The byte is
    // already consumed, hence the offset one back; PeekValueType reports the position itself.
    if (b > vaDouble)
        Error("Invalid stream format: unknown value type " + std::to_string(b), m_pos - 1);
    return TValueType(b);
}

TValueType TValueReader::PeekValueType() const {
    uint8_t b = PeekByte();
    if (b > vaDouble)
        Error("Invalid stream format: unknown value type " + std::to_string(b));
    return TValueType(b);
}

// A byte other than 0 stays unread, as it is the length of the next name or the type of the next
// value.
bool TValueReader::EndOfList() {
    if (PeekByte() != 0)
        return false;
    ++m_pos;
    return true;
}

void TValueReader::ReadListEnd() {
    if (ReadByte() != 0)
        Error("Invalid stream format: list end expected", m_pos - 1);
}

void TValueReader::ReadSignature() {
    if (ReadBytes(4) != kFilerSignature)
        Error("Invalid stream format: no TPF0 signature", m_pos - 4);
}

// The result is a view into the reader's buffer, not a copy, and lives no longer than that buffer.
std::string_view TValueReader::ReadBytes(size_t count) {
    Need(count);
    std::string_view s = m_data.substr(m_pos, count);
    m_pos += count;
    return s;
}

std::string TValueReader::ReadShortString() {
    size_t length = ReadByte();
    return std::string(ReadBytes(length));
}

uint32_t TValueReader::ReadUInt32() {
    std::string_view b = ReadBytes(4);
    uint32_t v = 0;
    // The low byte comes first in the stream, so the loop starts at the high end: 01 02 00 00
    // gives 513.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | uint8_t(b[size_t(i)]);
        // The position is already past all four bytes, so the offset is counted back from it.
        if (b[size_t(i)] == 0x0A && m_trail)
            m_trail->Add(m_pos - 4 + size_t(i));
    }
    return v;
}

uint64_t TValueReader::ReadUInt64() {
    std::string_view b = ReadBytes(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | uint8_t(b[size_t(i)]);
    return v;
}

// Expects the type byte to have just been read, which is where the error for another type points.
// The casts through the signed type of the same width extend the sign: FE FF as vaInt16 is 0xFFFE
// and comes out as -2.
int64_t TValueReader::ReadIntPayload(TValueType type) {
    switch (type) {
    case vaInt8:
        return int8_t(ReadByte());
    case vaInt16: {
        std::string_view b = ReadBytes(2);
        return int16_t(uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8));
    }
    case vaInt32:
        return int32_t(ReadUInt32());
    case vaInt64:
        return int64_t(ReadUInt64());
    default:
        Error("Invalid property value: integer expected", m_pos - 1);
    }
}

int64_t TValueReader::ReadInteger() {
    return ReadIntPayload(ReadValueType());
}

std::string_view TValueReader::ReadWideStringBytes() {
    uint32_t count = ReadUInt32();
    // The count is in two-byte units. Halving what is left, rather than doubling the count, avoids
    // overflow; with 7 bytes left at most 3 units pass.
    if (count > (m_data.size() - m_pos) / 2)
        Error("Stream read error: string length past the end of the stream", m_pos - 4);
    return ReadBytes(size_t(count) * 2);
}

std::u16string TValueReader::ReadWideStringPayload() {
    std::string_view b = ReadWideStringBytes();
    size_t count = b.size() / 2;
    std::u16string s(count, u'\0');
    // Units are put together from single bytes, so neither the byte order nor the alignment of the
    // host matters.
    for (size_t i = 0; i < count; ++i)
        s[i] = char16_t(uint8_t(b[2 * i]) | uint8_t(b[2 * i + 1]) << 8);
    return s;
}

std::string TValueReader::ReadStringPayload(TValueType type) {
    switch (type) {
    case vaString:
        return ReadShortString();
    case vaLString:
    case vaUTF8String:
        return std::string(ReadBytes(ReadUInt32()));
    case vaWString:
        return Utf16ToUtf8(ReadWideStringPayload());
    default:
        Error("Invalid property value: string expected", m_pos - 1);
    }
}

TExtendedBytes TValueReader::ReadExtendedPayload() {
    std::string_view b = ReadBytes(10);
    TExtendedBytes e;
    for (size_t i = 0; i < 10; ++i)
        e[i] = uint8_t(b[i]);
    return e;
}

// Uses the same reads as real decoding, so a skipped value gets the same bounds checks.
void TValueReader::SkipPayload(TValueType type, int depth) {
    // Nesting comes from the data; without this limit a long run of list openings could exhaust
    // the stack.
    if (depth > kMaxNesting)
        Error("Invalid stream format: values nested too deeply");
    switch (type) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList:
        while (!EndOfList())
            SkipPayload(ReadValueType(), depth + 1);
        return;
    case vaInt8:
        ReadBytes(1);
        return;
    case vaInt16:
        ReadBytes(2);
        return;
    case vaInt32:
    case vaSingle:
        ReadBytes(4);
        return;
    case vaExtended:
        ReadBytes(10);
        return;
    case vaString:
    case vaIdent:
        ReadShortString();
        return;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        ReadBytes(ReadUInt32());
        return;
    case vaWString: {
        uint32_t count = ReadUInt32();
        if (count > (m_data.size() - m_pos) / 2)
            Error("Stream read error: string length past the end of the stream", m_pos - 4);
        ReadBytes(size_t(count) * 2);
        return;
    }
    case vaSet:
        // A set is a run of element names closed by an empty one, whose single zero byte is
        // consumed here too.
        while (!ReadShortString().empty()) {
        }
        return;
    case vaCollection:
        while (!EndOfList()) {
            TValueType t = ReadValueType();
            // An item may have an integer of up to 32 bits in front of its list; it is read and
            // dropped, and the type after it must be vaList.
            if (t == vaInt8 || t == vaInt16 || t == vaInt32) {
                ReadIntPayload(t);
                t = ReadValueType();
            }
            if (t != vaList)
                Error("Invalid stream format: collection item expected", m_pos - 1);
            // Inside an item stand pairs of name and value, up to a zero byte in place of a name
            // length.
            while (!EndOfList()) {
                ReadShortString();
                SkipPayload(ReadValueType(), depth + 1);
            }
        }
        return;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
        ReadBytes(8);
        return;
    }
}

namespace {

// Calls `unit` with each code point of `text`; an unpaired surrogate stands for itself.
template <class F> void ForEachCodePoint(const std::u16string& text, F&& unit) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the low half is then stepped
            // over.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        unit(c);
    }
}

} // namespace

// Must agree byte for byte with AppendUtf8, because WriteUtf8String puts this length in front of
// the text it then appends.
size_t Utf8Length(const std::u16string& text) {
    size_t length = 0;
    ForEachCodePoint(text, [&](uint32_t c) {
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    });
    return length;
}

void AppendUtf8(std::string& out, const std::u16string& text) {
    out.reserve(out.size() + Utf8Length(text));
    ForEachCodePoint(text, [&](uint32_t c) { AppendUtf8(out, char32_t(c)); });
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// The caller ensures that `i` is inside the text. C3 A9 gives 3 << 6 | 0x29 = 0xE9 and returns 2.
// On a return of 0, `cp` may hold a partial result and must not be used.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    uint8_t b = uint8_t(s[i]);
    size_t n;
    uint32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        uint8_t c = uint8_t(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum turns away overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
    // must reach.
    if (cp < min || cp > 0x10FFFF)
        return 0;
    return n;
}

void ForEachUtf16Unit(std::string_view text, const std::function<void(char16_t)>& unit) {
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        size_t n = DecodeUtf8(text, i, cp);
        if (n == 0) {
            // Only this one byte is given up, FF becoming the unit 00FF; decoding resumes at the
            // next byte.
            unit(char16_t(uint8_t(text[i])));
            ++i;
            continue;
        }
        i += n;
        if (cp >= 0x10000) {
            // 0x1F600 leaves 0xF600, whose upper bits give D83D and whose low ten bits give DE00.
            cp -= 0x10000;
            unit(char16_t(0xD800 + (cp >> 10)));
            unit(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            unit(char16_t(cp));
        }
    }
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes; four bytes make
    // two.
    out.reserve(text.size());
    ForEachUtf16Unit(text, [&out](char16_t c) { out += c; });
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        size_t n = DecodeUtf8(text, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

} // namespace kt
