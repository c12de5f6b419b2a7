// A binary stream written as the text form, or only read through (the check). Every value is
// written so that the text parser gives back the same bytes, where the text form can tell the
// encodings apart.
#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/StreamDamage.h"
#include "kt/classes/TypeInfo.h"
#include "kt/classes/ValueReader.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kt {

namespace {

bool NameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || uint8_t(c) >= 0x80;
}

// Whether the lexer reads `s` as one identifier: names joined by dots.
bool IsName(std::string_view s) {
    bool atStart = true;
    for (char c : s) {
        if (atStart) {
            if (!NameStart(c))
                return false;
            atStart = false;
        } else if (c == '.') {
            atStart = true;
        } else if (!NameStart(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return !atStart;
}

// Printable bytes inside quotes (bytes of 0x80 and above as they are), control characters as
// #codes; '' for an apostrophe. Appended to `out`, a string or the text being written.
template <class Out> void AppendQuotedBytes(Out& out, std::string_view s) {
    if (s.empty()) {
        out += "''";
        return;
    }
    bool quoted = false;
    for (char c : s) {
        uint8_t b = uint8_t(c);
        if (b < 32 || b == 127) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#';
            out += std::to_string(b);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c;
        if (c == '\'')
            out += '\'';
    }
    if (quoted)
        out += '\'';
}

std::string QuotedBytes(std::string_view s) {
    std::string out;
    AppendQuotedBytes(out, s);
    return out;
}

// An identifier value or set element, spelled so that the parser gives back its bytes: as it
// is when it reads as one identifier, also with a leading dot (".Owner", which writers put for
// a reference to an unnamed root); otherwise, and for a value that would read as True, False,
// nil or Null, as the bytes quoted like a string after an ampersand (&'1st', &'', &'A'#7).
std::string IdentText(std::string_view s, bool isValue) {
    std::string_view name = s.starts_with('.') ? s.substr(1) : s;
    bool keyword = isValue && (SameText(s, "True") || SameText(s, "False") || SameText(s, "nil") ||
                               SameText(s, "Null"));
    if (IsName(name) && !keyword)
        return std::string(s);
    return "&" + QuotedBytes(s);
}

// The fewest significant digits that read back (through long double, as the parser reads) as
// exactly `value`, written as people write numbers: with a point and at least one digit after
// it (3000.0, 0.1, -0.0), and with an exponent only when very large or small (1.5E300, 2.5E-5).
template <class F> std::string FloatText(F value, int maxDigits) {
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, static_cast<long double>(value));
        if (static_cast<F>(std::strtold(buf, nullptr)) == value)
            break;
    }
    std::string_view s = buf;
    std::string out;
    if (s.starts_with('-')) {
        out += '-';
        s.remove_prefix(1);
    }
    size_t e = s.find('e');
    int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    std::string digits;
    for (char c : s.substr(0, e)) {
        if (c != '.')
            digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return out + "0." + std::string(size_t(-exponent - 1), '0') + digits;
    size_t whole = size_t(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0') + ".0";
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string NonFiniteText(long double v) {
    return std::isnan(v) ? "NaN" : v < 0 ? "-Inf" : "+Inf";
}

// The text being written; a check keeps none of it. With a sink, Flush hands it what is
// written so far, once there is enough of it to be worth a write, or all of it.
class TText {
public:
    explicit TText(bool keep, TFormSink sink = {}) : m_keep(keep), m_sink(std::move(sink)) {}
    bool Kept() const { return m_keep; }
    void Flush(bool all = false) {
        constexpr size_t kChunk = size_t(1) << 16;
        if (!m_sink || m_text.empty() || (!all && m_text.size() < kChunk))
            return;
        m_sink(m_text);
        if (m_text.capacity() > 4 * kChunk)
            m_text = std::string();
        else
            m_text.clear();
    }
    TText& operator+=(std::string_view s) {
        if (m_keep)
            m_text += s;
        Flush();
        return *this;
    }
    TText& operator+=(char c) {
        if (m_keep)
            m_text += c;
        Flush();
        return *this;
    }
    void Indent(int level) {
        if (m_keep)
            m_text.append(size_t(level) * 2, ' ');
    }
    std::string Take() { return std::move(m_text); }

private:
    bool m_keep;
    TFormSink m_sink;
    std::string m_text;
};

// ASCII inside quotes, every other code unit as #code, so the parser sees a wide string. The
// units are given one at a time, as they are decoded from the stream.
class TQuotedWide {
public:
    explicit TQuotedWide(TText& out) : m_out(out) {}
    TQuotedWide(const TQuotedWide&) = delete;
    TQuotedWide& operator=(const TQuotedWide&) = delete;
    void operator()(char16_t c) {
        m_any = true;
        if (c < 32 || c >= 127) {
            if (m_quoted)
                m_out += '\'';
            m_quoted = false;
            m_out += '#';
            m_out += std::to_string(unsigned(c));
            return;
        }
        if (!m_quoted)
            m_out += '\'';
        m_quoted = true;
        m_out += char(c);
        if (c == '\'')
            m_out += '\'';
    }
    void Finish() { m_out += !m_any ? "''" : m_quoted ? "'" : ""; }

private:
    TText& m_out;
    bool m_quoted = false;
    bool m_any = false;
};

class TBinaryToText {
public:
    // `writeText` false: only read, and take every value the stream can hold.
    TBinaryToText(std::string_view data, bool writeText, TFormSink sink = {})
        : m_in(data, FormStreamOf(data)), m_out(writeText, std::move(sink)) {}

    // Reading stops, as at malformed bytes, at a class, component or property name or a set
    // element that is no identifier: how far a stream reads like a real one.
    void RequireNames() { m_requireNames = true; }
    void TrackLineFeeds(TLineFeedTrail* trail) { m_in.TrackLineFeeds(trail); }

    // Raises EReadError naming the component, the property and the offset where reading failed.
    std::string Convert() {
        try {
            m_in.ReadSignature();
            WriteObject(0);
            m_out.Flush(true);
        } catch (const EReadError& e) {
            throw EReadError("Error reading " + Where() + " at offset " +
                                 std::to_string(e.Offset()) + ": " + e.Message(),
                             e.Offset());
        }
        return m_out.Take();
    }

    TFormStreamSummary Summary() const { return m_summary; }

private:
    // The component path from the root and the property being read, for messages.
    std::string Where() const {
        if (m_components.empty())
            return "the form stream";
        std::string where;
        for (const std::string& c : m_components)
            where += (where.empty() ? "" : ".") + c;
        for (const std::string& p : m_properties)
            where += (p.starts_with('[') ? "" : ".") + p;
        return where;
    }

    [[noreturn]] void CannotWrite(size_t offset, const std::string& what) const {
        throw EConvertError("Cannot convert " + Where() + " at offset " + std::to_string(offset) +
                            " to text: " + what);
    }

    void CheckName(const std::string& name, size_t offset, const char* what) {
        if (m_requireNames && !IsName(name))
            m_in.Error("Invalid stream format: " + std::string(what) + " is not an identifier",
                       offset);
        if (m_out.Kept() && !IsName(name))
            CannotWrite(offset,
                        std::string(what) + " " + PrintableName(name) + " is not an identifier");
    }

    void WriteObject(int level) {
        if (level > kMaxNesting)
            m_in.Error("Invalid stream format: components nested too deeply");
        uint8_t flags = 0;
        int64_t position = 0;
        if ((m_in.PeekByte() & 0xF0) == 0xF0) {
            flags = m_in.ReadByte() & 0x0F;
            if (flags & ffChildPos)
                position = m_in.ReadInteger();
        }
        size_t classAt = m_in.Position();
        std::string cls = m_in.ReadShortString();
        size_t nameAt = m_in.Position();
        std::string name = m_in.ReadShortString();
        m_components.push_back(name.empty() ? "(unnamed " + PrintableName(cls) + ")"
                                            : PrintableName(name));
        if (level == 0) {
            m_summary.RootClass = cls;
            m_summary.RootName = name;
        }
        ++m_summary.Components;
        CheckName(cls, classAt, "the class name");
        if (!name.empty())
            CheckName(name, nameAt, "the name");
        m_out.Indent(level);
        m_out += (flags & ffInline) ? "inline " : (flags & ffInherited) ? "inherited " : "object ";
        if (!name.empty())
            m_out += name + ": ";
        m_out += cls;
        if (flags & ffChildPos)
            m_out += " [" + std::to_string(position) + "]";
        m_out += '\n';
        while (!m_in.EndOfList())
            WriteProperty(level + 1, 0, false);
        while (!m_in.EndOfList())
            WriteObject(level + 1);
        m_out.Indent(level);
        m_out += "end\n";
        m_components.pop_back();
    }

    // `depth`: how deep the value is nested in the property's value (0 in a component's own
    // list); `inItem`: whether the list is a collection item's.
    void WriteProperty(int level, int depth, bool inItem) {
        m_out.Indent(level);
        size_t nameAt = m_in.Position();
        std::string name = m_in.ReadShortString();
        m_properties.push_back(PrintableName(name));
        CheckName(name, nameAt, "the property name");
        // These words end a component's property list in the text form; an item's list ends
        // only at "end", so the others are names there as the parser reads them.
        for (const char* keyword : {"object", "inherited", "inline", "end"}) {
            if (m_out.Kept() && SameText(name, keyword) && (!inItem || SameText(name, "end")))
                CannotWrite(nameAt, "the property name " + name + " is a word of the text form");
        }
        m_out += name;
        m_out += " = ";
        WriteValue(m_in.ReadValueType(), level, depth);
        m_out += '\n';
        m_properties.pop_back();
    }

    void WriteValue(TValueType type, int level, int depth) {
        if (depth > kMaxNesting)
            m_in.Error("Invalid stream format: values nested too deeply");
        size_t at = m_in.Position() - 1;
        switch (type) {
        case vaNull:
            m_out += "Null";
            return;
        case vaList:
            m_out += '(';
            while (!m_in.EndOfList()) {
                m_out += '\n';
                m_out.Indent(level + 1);
                WriteValue(m_in.ReadValueType(), level + 1, depth + 1);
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
            WriteFloat(v, at, "extended", "", 21);
            return;
        }
        case vaDouble: // read back as an extended, so written as one: its value kept exactly
            WriteFloat(static_cast<long double>(std::bit_cast<double>(m_in.ReadUInt64())), at,
                       "double", "", 21);
            return;
        case vaDate:
            WriteFloat(std::bit_cast<double>(m_in.ReadUInt64()), at, "date", "d", 17);
            return;
        case vaSingle:
            WriteFloat(std::bit_cast<float>(m_in.ReadUInt32()), at, "single", "s", 9);
            return;
        case vaCurrency:
            m_out += std::to_string(int64_t(m_in.ReadUInt64())) + "c";
            return;
        case vaString:
            AppendQuotedBytes(m_out, m_in.ReadShortString());
            return;
        case vaLString:
            AppendQuotedBytes(m_out, m_in.ReadBytes(m_in.ReadUInt32()));
            return;
        case vaWString: {
            std::string_view b = m_in.ReadWideStringBytes();
            TQuotedWide quoted(m_out);
            for (size_t i = 0; i + 1 < b.size(); i += 2)
                quoted(char16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8));
            quoted.Finish();
            return;
        }
        case vaUTF8String: {
            std::string_view bytes = m_in.ReadBytes(m_in.ReadUInt32());
            TQuotedWide quoted(m_out);
            ForEachUtf16Unit(bytes, [&](char16_t c) { quoted(c); });
            quoted.Finish();
            return;
        }
        case vaIdent:
            m_out += IdentText(m_in.ReadShortString(), true);
            return;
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
            for (;; first = false) {
                size_t elementAt = m_in.Position();
                std::string e = m_in.ReadShortString();
                if (e.empty())
                    break;
                if (m_requireNames && !IsName(e))
                    m_in.Error("Invalid stream format: a set element is not an identifier",
                               elementAt);
                m_out += (first ? "" : ", ") + IdentText(e, false);
            }
            m_out += ']';
            return;
        }
        case vaCollection:
            WriteCollection(level, depth);
            return;
        }
    }

    template <class F>
    void WriteFloat(F v, size_t at, const char* kind, const char* suffix, int maxDigits) {
        if (!m_out.Kept())
            return;
        if (!std::isfinite(v))
            CannotWrite(at, std::string("the ") + kind + " float " + NonFiniteText(v) +
                                " has no text form");
        m_out += FloatText(v, maxDigits) + suffix;
    }

    void WriteCollection(int level, int depth) {
        m_out += '<';
        for (int index = 0; !m_in.EndOfList(); ++index) {
            m_out += '\n';
            m_out.Indent(level + 1);
            m_out += "item";
            TValueType t = m_in.ReadValueType();
            if (t == vaInt8 || t == vaInt16 || t == vaInt32) {
                m_out += " [" + std::to_string(m_in.ReadIntPayload(t)) + "]";
                t = m_in.ReadValueType();
            }
            if (t != vaList)
                m_in.Error("Invalid stream format: collection item expected", m_in.Position() - 1);
            m_out += '\n';
            m_properties.push_back("[" + std::to_string(index) + "]");
            while (!m_in.EndOfList())
                WriteProperty(level + 2, depth + 1, true);
            m_properties.pop_back();
            m_out.Indent(level + 1);
            m_out += "end";
        }
        m_out += '>';
    }

    // Written line by line into the text, which a sink takes on the way.
    void WriteBinary(std::string_view bytes, int level) {
        if (!m_out.Kept())
            return;
        static const char* hex = "0123456789ABCDEF";
        m_out += '{';
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % 32 == 0 && bytes.size() > 32) {
                m_out += '\n';
                m_out.Indent(level + 1);
            }
            m_out += hex[uint8_t(bytes[i]) >> 4];
            m_out += hex[uint8_t(bytes[i]) & 15];
        }
        m_out += '}';
    }

    TValueReader m_in;
    TText m_out;
    bool m_requireNames = false;
    TFormStreamSummary m_summary;
    // Names (or "(unnamed TClass)") from the root down, and the property path within the
    // component, collection items as "[i]": where a failure is.
    std::vector<std::string> m_components;
    std::vector<std::string> m_properties;
};

} // namespace

namespace {

std::string BinaryToText(std::string_view data, TFormSink sink) {
    try {
        return TBinaryToText(data, true, std::move(sink)).Convert();
    } catch (const EReadError& e) {
        throw WithTextModeDamageNote(e, data);
    } catch (const EConvertError& e) {
        // Names that no text can show may be the first sign of a stream damaged by a copy in
        // text mode; then the damage is what to report, as a reading error where it fails to
        // read on.
        std::string note = TextModeDamageNote(data);
        if (note.empty())
            throw;
        CheckFormStream(data);
        throw EConvertError(e.Message() + ". " + note);
    }
}

} // namespace

std::string ObjectBinaryToText(std::string_view data) {
    return BinaryToText(data, {});
}

void ObjectBinaryToText(std::string_view data, const TFormSink& sink) {
    BinaryToText(data, sink);
}

TFormStreamSummary CheckFormStream(std::string_view data) {
    try {
        TBinaryToText check(data, false);
        check.Convert();
        TFormStreamSummary summary = check.Summary();
        summary.StreamBytes = FormStreamOf(data).size();
        return summary;
    } catch (const EReadError& e) {
        throw WithTextModeDamageNote(e, data);
    }
}

size_t StreamFailureOffset(std::string_view data, bool requireNames, TLineFeedTrail* trail) {
    try {
        TBinaryToText check(data, false);
        if (requireNames)
            check.RequireNames();
        check.TrackLineFeeds(trail);
        check.Convert();
        return std::string::npos;
    } catch (const EReadError& e) {
        return e.Offset();
    }
}

std::string RootClassName(std::string_view data) {
    TValueReader in(FormStreamOf(data));
    in.ReadSignature();
    if ((in.PeekByte() & 0xF0) == 0xF0 && (in.ReadByte() & ffChildPos))
        in.ReadInteger();
    return in.ReadShortString();
}

} // namespace kt
