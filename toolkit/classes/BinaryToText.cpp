// A binary stream written as the text form. Every value is written so that the text parser
// gives back the same bytes, where the text form can tell the encodings apart.
#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/TypeInfo.h"
#include "kt/classes/ValueReader.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kt {

namespace {

// Accepts dotted names such as "Font.Height": each part between dots must start with a letter, an
// underscore or a byte of 0x80 and above, and digits may follow.
bool IsIdentifier(std::string_view s) {
    auto start = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || uint8_t(c) >= 0x80;
    };
    bool atStart = true;
    for (char c : s) {
        if (atStart) {
            if (!start(c))
                return false;
            atStart = false;
        } else if (c == '.') {
            atStart = true;
        } else if (!start(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    // Still being at a start here means an empty name or a trailing dot, so "" and "Font." are
    // both refused.
    return !atStart;
}

// The shortest decimal text that reads back as exactly `value`.
template <class F> std::string ShortestFloat(F value, const char* format, int maxDigits) {
    char buf[64];
    // Tries one more significant digit each round until the text converts back to the same F: 0.1
    // stops at the first digit, 0.25 at the second.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, format, digits, value);
        if (static_cast<F>(std::strtold(buf, nullptr)) == value)
            break;
    }
    std::string s = buf;
    // A text with neither point nor exponent would look like an integer, so 5 becomes "5.0", while
    // 100 is already "1e+02" and stays as it is.
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".0";
    return s;
}

// Walks the stream once from front to back and appends to m_out as it goes, so the order of the
// read calls must follow the layout of the stream. Errors leave as exceptions, and the partial
// text is lost with the converter.
class TBinaryToText {
public:
    explicit TBinaryToText(std::string_view stream) : m_in(stream) {}

    std::string Convert() {
        m_in.ReadSignature();
        WriteObject(0);
        // Moves the text out, so a converter serves for a single conversion.
        return std::move(m_out);
    }

private:
    void Indent(int level) { m_out.append(size_t(level) * 2, ' '); }

    // Passes a valid name through and raises EConvertError for the rest; class, component,
    // property and set element names go through it.
    std::string Name(std::string name) {
        if (!IsIdentifier(name))
            throw EConvertError("The name '" + name + "' cannot be written as text");
        return name;
    }

    // Writes the heading, the properties, the nested components one level further in, and the
    // closing "end". The level check bounds the recursion, so a deeply nested stream raises an
    // error instead of using up the stack.
    void WriteObject(int level) {
        if (level > kMaxNesting)
            m_in.Error("Invalid stream format: components nested too deeply");
        uint8_t flags = 0;
        int64_t position = 0;
        // A byte whose high four bits are all set is an optional prefix with flags in its low four
        // bits. Any other byte belongs to the class name and must stay unread.
        if ((m_in.PeekByte() & 0xF0) == 0xF0) {
            flags = m_in.ReadByte() & 0x0F;
            if (flags & ffChildPos)
                position = m_in.ReadInteger();
        }
        // The stream holds the class before the name and the text has them the other way round, so
        // both are read before the heading is written.
        std::string cls = Name(m_in.ReadShortString());
        std::string name = m_in.ReadShortString();
        Indent(level);
        // ffInline wins if both flags are set.
        m_out += (flags & ffInline) ? "inline " : (flags & ffInherited) ? "inherited " : "object ";
        if (!name.empty())
            m_out += Name(name) + ": ";
        m_out += cls;
        if (flags & ffChildPos)
            m_out += " [" + std::to_string(position) + "]";
        m_out += '\n';
        while (!m_in.EndOfList())
            WriteProperty(level + 1);
        while (!m_in.EndOfList())
            WriteObject(level + 1);
        Indent(level);
        m_out += "end\n";
    }

    void WriteProperty(int level) {
        Indent(level);
        std::string name = Name(m_in.ReadShortString());
        // These words end a property list in the text form.
        for (const char* keyword : {"object", "inherited", "inline", "end"}) {
            if (SameText(name, keyword))
                throw EConvertError("The property name '" + name + "' cannot be written as text");
        }
        m_out += name;
        m_out += " = ";
        WriteValue(m_in.ReadValueType(), level);
        m_out += '\n';
    }

    // Writes the payload that belongs to `type`, which the caller has already read. Each case has
    // to consume its whole payload, because the next read starts where this one stops.
    void WriteValue(TValueType type, int level) {
        if (level > kMaxNesting)
            m_in.Error("Invalid stream format: values nested too deeply");
        switch (type) {
        case vaNull:
            m_out += "Null";
            return;
        // Each element gets its own line and the parenthesis closes right after the last one; an
        // empty list gives "()".
        case vaList:
            m_out += '(';
            while (!m_in.EndOfList()) {
                m_out += '\n';
                Indent(level + 1);
                WriteValue(m_in.ReadValueType(), level + 1);
            }
            m_out += ')';
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            m_out += std::to_string(m_in.ReadIntPayload(type));
            return;
        case vaExtended: {
            long double v = ExtendedToLongDouble(m_in.ReadExtendedPayload());
            if (!std::isfinite(v))
                throw EConvertError("An infinite or NaN float cannot be written as text");
            // 21 significant digits are enough for a 64-bit mantissa to read back exactly. There
            // is no suffix, just as for vaDouble.
            m_out += ShortestFloat(v, "%.*Lg", 21);
            return;
        }
        case vaDouble:
            WriteFloat(std::bit_cast<double>(m_in.ReadUInt64()), "");
            return;
        case vaDate:
            WriteFloat(std::bit_cast<double>(m_in.ReadUInt64()), "d");
            return;
        case vaSingle: {
            float v = std::bit_cast<float>(m_in.ReadUInt32());
            if (!std::isfinite(v))
                throw EConvertError("An infinite or NaN float cannot be written as text");
            // Nine digits identify any float; the suffix marks the value as a single, so 0.5 gives
            // "0.5s".
            m_out += ShortestFloat(v, "%.*g", 9) + "s";
            return;
        }
        // The payload is the amount times 10000 and is written unscaled: 1.25 is stored as 12500
        // and comes out as "12500c".
        case vaCurrency:
            m_out += std::to_string(int64_t(m_in.ReadUInt64())) + "c";
            return;
        case vaString:
        case vaLString:
            WriteBytes(m_in.ReadStringPayload(type));
            return;
        case vaWString:
            WriteWide(m_in.ReadWideStringPayload());
            return;
        case vaUTF8String:
            // Shares the output form of vaWString, so the text does not show which of the two
            // encodings the stream used.
            WriteWide(Utf8ToUtf16(m_in.ReadStringPayload(type)));
            return;
        case vaIdent: {
            std::string ident = m_in.ReadShortString();
            if (!IsIdentifier(ident))
                throw EConvertError("The identifier '" + ident + "' cannot be written as text");
            m_out += ident;
            return;
        }
        case vaFalse:
            m_out += "False";
            return;
        case vaTrue:
            m_out += "True";
            return;
        case vaNil:
            m_out += "nil";
            return;
        case vaBinary:
            WriteBinary(m_in.ReadBytes(m_in.ReadUInt32()), level);
            return;
        case vaSet: {
            m_out += '[';
            bool first = true;
            // An empty name ends the set; if it comes first, the result is "[]".
            for (std::string e; !(e = m_in.ReadShortString()).empty(); first = false)
                m_out += (first ? "" : ", ") + Name(e);
            m_out += ']';
            return;
        }
        case vaCollection:
            WriteCollection(level);
            return;
        }
    }

    void WriteFloat(double v, const char* suffix) {
        if (!std::isfinite(v))
            throw EConvertError("An infinite or NaN float cannot be written as text");
        m_out += ShortestFloat(v, "%.*g", 17) + suffix;
    }

    // Each item is an optional integer, written as "item [3]", followed by a vaList mark and a
    // property list. When the integer is present, a second type byte has to be read to reach that
    // mark.
    void WriteCollection(int level) {
        m_out += '<';
        while (!m_in.EndOfList()) {
            m_out += '\n';
            Indent(level + 1);
            m_out += "item";
            TValueType t = m_in.ReadValueType();
            if (t == vaInt8 || t == vaInt16 || t == vaInt32) {
                m_out += " [" + std::to_string(m_in.ReadIntPayload(t)) + "]";
                t = m_in.ReadValueType();
            }
            if (t != vaList)
                m_in.Error("Invalid stream format: collection item expected");
            m_out += '\n';
            // An item's property may itself hold a collection. The level grows by two each time,
            // so the nesting check in WriteValue also ends this recursion.
            while (!m_in.EndOfList())
                WriteProperty(level + 2);
            Indent(level + 1);
            m_out += "end";
        }
        m_out += '>';
    }

    void WriteBinary(std::string_view bytes, int level) {
        static const char* hex = "0123456789ABCDEF";
        m_out += '{';
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Up to 32 bytes stay on one line. Longer data breaks before every 32nd byte, so 33
            // bytes give a line of 64 digits and a line of 2.
            if (i % 32 == 0 && bytes.size() > 32) {
                m_out += '\n';
                Indent(level + 1);
            }
            m_out += hex[uint8_t(bytes[i]) >> 4];
            m_out += hex[uint8_t(bytes[i]) & 15];
        }
        m_out += '}';
    }

    // Printable bytes inside quotes (bytes of 0x80 and above as they are), control
    // characters as #codes; '' for an apostrophe.
    void WriteBytes(std::string_view s) {
        if (s.empty()) {
            m_out += "''";
            return;
        }
        // Tracks whether a quote is open, so that runs join without separators: the bytes a, 10, b
        // give 'a'#10'b'.
        bool quoted = false;
        for (char c : s) {
            uint8_t b = uint8_t(c);
            if (b < 32 || b == 127) {
                if (quoted)
                    m_out += '\'';
                quoted = false;
                m_out += '#' + std::to_string(b);
                continue;
            }
            if (!quoted)
                m_out += '\'';
            quoted = true;
            m_out += c;
            if (c == '\'')
                m_out += '\'';
        }
        if (quoted)
            m_out += '\'';
    }

    // ASCII inside quotes, every other code unit as #code, so the parser sees a wide string.
    void WriteWide(const std::u16string& s) {
        if (s.empty()) {
            m_out += "''";
            return;
        }
        bool quoted = false;
        for (char16_t c : s) {
            // Works on code units, not characters: U+1F600 is a surrogate pair and gives
            // #55357#56832.
            if (c < 32 || c >= 127) {
                if (quoted)
                    m_out += '\'';
                quoted = false;
                m_out += '#' + std::to_string(unsigned(c));
                continue;
            }
            if (!quoted)
                m_out += '\'';
            quoted = true;
            // Narrowing loses nothing, since only 32 to 126 get here.
            m_out += char(c);
            if (c == '\'')
                m_out += '\'';
        }
        if (quoted)
            m_out += '\'';
    }

    TValueReader m_in;
    std::string m_out;
};

} // namespace

std::string ObjectBinaryToText(std::string_view data) {
    return TBinaryToText(FormStreamOf(data)).Convert();
}

std::string RootClassName(std::string_view data) {
    TValueReader in(FormStreamOf(data));
    in.ReadSignature();
    // The prefix byte is consumed whether or not ffChildPos is set; the position follows only when
    // it is.
    if ((in.PeekByte() & 0xF0) == 0xF0 && (in.ReadByte() & ffChildPos))
        in.ReadInteger();
    return in.ReadShortString();
}

} // namespace kt
