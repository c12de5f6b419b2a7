// The text form parsed into a binary stream.
#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/TextLexer.h"
#include "kt/classes/TypeInfo.h"
#include "kt/classes/ValueReader.h"
#include "kt/classes/ValueWriter.h"

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace kt {

namespace {

// A recursive parser with one token of lookahead that writes the stream as it reads, without
// building a tree. Each Parse method finds its first token current and leaves current the token
// after its part; a missing or doubled Next breaks whatever is parsed afterwards.
class TTextToBinary {
public:
    // The lexer reads its first token here, so construction can already throw. The text must
    // outlive the parser, as string tokens are views of it.
    explicit TTextToBinary(std::string_view text, TValueWriter::Sink sink = {}) : m_lex(text) {
        m_out.SetSink(std::move(sink));
    }

    std::string Convert() {
        m_out.WriteSignature();
        ParseObject(0);
        // One root object is all a text may hold; a second one after its 'end' is an error.
        if (m_lex.Token().Kind != TTokenKind::End)
            m_lex.Error("End of text expected after the root's 'end'");
        m_out.Flush(true);
        return m_out.Take();
    }

private:
    bool AtObjectKeyword() const {
        return m_lex.IsKeyword("object") || m_lex.IsKeyword("inherited") ||
               m_lex.IsKeyword("inline");
    }

    // A class, component or property name: an identifier, dotted or not.
    std::string ExpectIdent(const char* what) {
        // The lexer also gives names with a leading dot, which are meant for values such as .Owner
        // and refused here.
        if (m_lex.Token().Kind != TTokenKind::Ident || m_lex.Token().Text.starts_with('.'))
            m_lex.Error(std::string(what) + " expected");
        return TakeIdent();
    }

    // An identifier value or set element: also ".Owner", and any bytes as &'...'.
    std::string ParseIdentValue(const char* what) {
        const TToken& t = m_lex.Token();
        if (t.Kind == TTokenKind::Ident)
            return TakeIdent();
        if (t.Kind != TTokenKind::QuotedIdent)
            m_lex.Error(std::string(what) + " expected");
        std::string bytes;
        bool wide = false;
        ForEachStringUnit(t.Pieces, [&](TStringUnit u) {
            wide = wide || u.Value > 255;
            // Stops growing at 256 bytes, enough for the length test below to fail, so a huge
            // string is not copied. The range test still sees every unit.
            if (bytes.size() <= 255)
                bytes += char(u.Value);
        });
        if (wide)
            m_lex.Error("Character code out of range in an identifier");
        if (bytes.size() > 255)
            m_lex.Error("Name longer than 255 characters");
        // Moving on replaces the token that `t` refers to, so its pieces must have been used by
        // now.
        m_lex.Next();
        return bytes;
    }

    std::string TakeIdent() {
        // A copy, because Next overwrites the token's text.
        std::string text = m_lex.Token().Text;
        if (text.size() > 255)
            m_lex.Error("Name longer than 255 characters");
        m_lex.Next();
        return text;
    }

    void ExpectSymbol(char c) {
        if (!m_lex.IsSymbol(c))
            m_lex.Error(std::string("'") + c + "' expected");
        m_lex.Next();
    }

    void CheckDepth(int depth) {
        // The test comes before any deeper call and so bounds the recursion. Counting starts at 0,
        // so depth kMaxNesting itself is still allowed.
        if (depth > kMaxNesting)
            m_lex.Error("Nesting too deep");
    }

    // Writes the flags and position if there are any, then class, name, properties and child
    // objects. The text has the name before the class and the position last, so all of them are
    // held until the header has been read.
    void ParseObject(int depth) {
        CheckDepth(depth);
        uint8_t flags = 0;
        if (m_lex.IsKeyword("inherited"))
            flags = ffInherited;
        else if (m_lex.IsKeyword("inline"))
            flags = ffInline;
        else if (!m_lex.IsKeyword("object"))
            m_lex.Error("'object' expected");
        m_lex.Next();
        std::string name;
        // With no ':' the one identifier is the class: "object TPanel" has an empty name, while
        // "object Panel1: TPanel" moves the first identifier into the name.
        std::string cls = ExpectIdent("Identifier");
        if (m_lex.IsSymbol(':')) {
            m_lex.Next();
            name = cls;
            cls = ExpectIdent("Class name");
        }
        // A length byte of 0xF0 or more would read as a prefix of flags.
        if (cls.size() >= 0xF0)
            m_lex.Error("Class name longer than 239 characters");
        int64_t position = 0;
        if (m_lex.IsSymbol('[')) {
            m_lex.Next();
            position = ParseInteger();
            ExpectSymbol(']');
            flags |= ffChildPos;
        }
        // An object without flags gets no prefix byte; its data starts with the length of the
        // class name.
        if (flags) {
            m_out.WriteByte(0xF0 | flags);
            if (flags & ffChildPos)
                m_out.WriteInteger(position);
        }
        m_out.WriteShortString(cls);
        m_out.WriteShortString(name);
        while (!AtObjectKeyword() && !m_lex.IsKeyword("end"))
            ParseProperty(0);
        // Two end marks are written, this one for the properties and one below for the children,
        // even when both lists are empty. Once a child has been read, a further property is an
        // error.
        m_out.WriteListEnd();
        while (!m_lex.IsKeyword("end")) {
            // The end of the text is caught here too, so the loop cannot run on without 'end'.
            if (!AtObjectKeyword())
                m_lex.Error("'end' expected");
            ParseObject(depth + 1);
        }
        m_lex.Next();
        m_out.WriteListEnd();
    }

    // `depth`: how deep the value is nested in the property's value, counted apart from the
    // components' nesting as every reader counts it.
    void ParseProperty(int depth) {
        // Callers loop until 'end', so a text that breaks off arrives here and gets a message that
        // names what is missing.
        if (m_lex.Token().Kind == TTokenKind::End)
            m_lex.Error("'end' expected");
        m_out.WriteShortString(ExpectIdent("Property name"));
        ExpectSymbol('=');
        ParseValue(depth, false);
        m_out.Flush();
    }

    // Gathers the magnitude unsigned and applies the sign last, so that the lowest 64-bit value
    // can be read.
    int64_t ParseInteger() {
        if (m_lex.Token().Kind != TTokenKind::Integer)
            m_lex.Error("Integer expected");
        const std::string& text = m_lex.Token().Text;
        bool negative = text[0] == '-';
        std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
        uint64_t value = 0;
        bool hex = !digits.empty() && digits[0] == '$';
        if (hex)
            digits.remove_prefix(1);
        // Sixteen hex digits fill 64 bits exactly, so hex needs no overflow test in the loop.
        // $FFFFFFFFFFFFFFFF comes out as -1.
        if (digits.empty() || (hex && digits.size() > 16))
            m_lex.Error("Invalid integer " + text);
        for (char c : digits) {
            unsigned d = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
            // Keeps value * 10 + d at or below 2^63 without overflowing. 9223372036854775808
            // passes here, and the test after the loop then refuses it unless it has a minus sign.
            if (!hex && value > (uint64_t(INT64_MAX) + 1 - d) / 10)
                m_lex.Error("Integer out of range: " + text);
            value = value * (hex ? 16 : 10) + d;
        }
        if (!hex && !negative && value > uint64_t(INT64_MAX))
            m_lex.Error("Integer out of range: " + text);
        m_lex.Next();
        int64_t v = int64_t(value);
        // Subtracting as unsigned is defined for 2^63 too, where negating the signed value would
        // overflow.
        return negative ? int64_t(0 - value) : v;
    }

    void ParseFloat() {
        const TToken& t = m_lex.Token();
        errno = 0;
        char* end = nullptr;
        long double value = std::strtold(t.Text.c_str(), &end);
        // The whole token must be used up, and a number too large for long double, which strtold
        // turns into infinity, is refused.
        if (end != t.Text.c_str() + t.Text.size() || !std::isfinite(value))
            m_lex.Error("Invalid floating-point number " + t.Text);
        // Half a unit above the largest single and double: what lies below rounds to them.
        constexpr long double kSingleLimit = 0x1.ffffffp+127L;
        constexpr long double kDoubleLimit = 0x1.fffffffffffff8p+1023L;
        // Tested before the casts below, which would otherwise meet values that the narrower type
        // cannot hold.
        if ((t.Suffix == 's' && std::fabs(value) >= kSingleLimit) ||
            (t.Suffix == 'd' && std::fabs(value) >= kDoubleLimit))
            m_lex.Error("Floating-point number out of range: " + t.Text);
        switch (t.Suffix) {
        case 's':
            m_out.WriteValueType(vaSingle);
            m_out.WriteUInt32(std::bit_cast<uint32_t>(float(value)));
            break;
        case 'c':
            // The bound lies just below 2^63, about 9.22e18, so the rounded value fits llroundl's
            // result. The number is not scaled here: 12345c writes 12345.
            if (std::fabs(value) >= 9.2e18L)
                m_lex.Error("Currency out of range");
            m_out.WriteValueType(vaCurrency);
            m_out.WriteUInt64(uint64_t(std::llroundl(value)));
            break;
        case 'd':
            m_out.WriteValueType(vaDate);
            m_out.WriteUInt64(std::bit_cast<uint64_t>(double(value)));
            break;
        default:
            // A number without a suffix is written as an extended value.
            m_out.WriteExtended(LongDoubleToExtended(value));
        }
        m_lex.Next();
    }

    // The pieces joined by '+' are walked twice, to learn what the string needs and then to
    // write it, rather than gathered in a copy of their own.
    void ParseString() {
        // One view from the first piece to the last: ForEachStringUnit passes over the blanks
        // and '+' between them.
        const char* first = m_lex.Token().Pieces.data();
        std::string_view pieces = m_lex.Token().Pieces;
        for (;;) {
            // Stretches the view from the first piece to the end of the current token, which works
            // because all tokens view the same text. 'ab' + 'c' has its second piece at offset 7
            // with 3 characters, so the view is 10 long.
            pieces = std::string_view(first, size_t(m_lex.Token().Pieces.data() - first) +
                                                 m_lex.Token().Pieces.size());
            m_lex.Next();
            if (!m_lex.IsSymbol('+'))
                break;
            m_lex.Next();
            if (m_lex.Token().Kind != TTokenKind::String)
                m_lex.Error("String expected after '+'");
        }
        auto forEachUnit = [pieces](auto&& unit) { ForEachStringUnit(pieces, unit); };
        bool wide = false;
        size_t count = 0;
        forEachUnit([&](TStringUnit u) {
            // Codes above 127 make the string wide; quoted bytes that high do not, and without
            // such a code they are written as they stand.
            wide = wide || (u.Code && u.Value > 127);
            ++count;
        });
        if (!wide) {
            // Each unit becomes one byte here, so the count from the first walk is the exact
            // length.
            m_out.WriteString(count, [&](std::string& out) {
                forEachUnit([&](TStringUnit u) { out += char(u.Value); });
            });
            return;
        }
        // Raw bytes inside a wide string are taken as UTF-8 where they form it; a long run of
        // them is decoded in parts, each ending before a byte that starts a character.
        std::u16string text;
        text.reserve(count);
        std::string raw;
        forEachUnit([&](TStringUnit u) {
            if (!u.Code) {
                if (raw.size() >= 4096 && (u.Value & 0xC0) != 0x80) {
                    text += Utf8ToUtf16(raw);
                    raw.clear();
                }
                raw += char(u.Value);
                return;
            }
            // Bytes gathered so far stand before this code, so they must be decoded and added
            // first to keep the order.
            text += Utf8ToUtf16(raw);
            raw.clear();
            text += char16_t(u.Value);
        });
        // Adds the quoted bytes after the last code, which no later code would bring in.
        text += Utf8ToUtf16(raw);
        // UTF-16 units come back from UTF-8 as they were, unpaired surrogates too.
        if (Utf8Length(text) < 2 * text.size())
            m_out.WriteUtf8String(text);
        else
            m_out.WriteWString(text);
    }

    // Values of one token are finished inside the switch; a symbol goes on to the bracket tests
    // below. Lists and collections come back here with a greater depth.
    void ParseValue(int depth, bool inList) {
        CheckDepth(depth);
        const TToken& t = m_lex.Token();
        switch (t.Kind) {
        case TTokenKind::Integer:
            m_out.WriteInteger(ParseInteger());
            return;
        case TTokenKind::Float:
            ParseFloat();
            return;
        case TTokenKind::String:
            ParseString();
            return;
        case TTokenKind::Ident:
            // These words are matched in any case. Written as &'True' the word is a quoted
            // identifier and stays a name.
            if (m_lex.IsKeyword("True"))
                m_out.WriteValueType(vaTrue);
            else if (m_lex.IsKeyword("False"))
                m_out.WriteValueType(vaFalse);
            else if (m_lex.IsKeyword("nil"))
                m_out.WriteValueType(vaNil);
            else if (m_lex.IsKeyword("Null")) {
                // In the stream vaNull is the same zero byte that ends a list, so a Null inside
                // would cut the list short.
                if (inList)
                    m_lex.Error("Null cannot stand in a list");
                m_out.WriteValueType(vaNull);
            } else {
                m_out.WriteIdent(ParseIdentValue("Identifier"));
                // ParseIdentValue has already moved past its token, whereas the keywords above
                // still need the Next below.
                return;
            }
            m_lex.Next();
            return;
        case TTokenKind::QuotedIdent:
            m_out.WriteIdent(ParseIdentValue("Identifier"));
            return;
        case TTokenKind::Symbol:
            break;
        case TTokenKind::End:
            m_lex.Error("Property value expected");
        }
        if (m_lex.IsSymbol('[')) {
            m_lex.Next();
            m_out.WriteValueType(vaSet);
            while (!m_lex.IsSymbol(']')) {
                std::string element = ParseIdentValue("Set element");
                // An empty name marks the end of a set in the stream, so &'' cannot be an element.
                if (element.empty())
                    m_lex.Error("Set element expected");
                m_out.WriteShortString(element);
                // Without a comma the set must close. After one, the loop tests for ']' again, so
                // "[a,]" is accepted.
                if (!m_lex.IsSymbol(','))
                    break;
                m_lex.Next();
            }
            ExpectSymbol(']');
            m_out.WriteShortString("");
        } else if (m_lex.IsSymbol('(')) {
            m_lex.Next();
            m_out.WriteValueType(vaList);
            // List values have no separator between them. If the text ends first, the nested
            // ParseValue throws.
            while (!m_lex.IsSymbol(')')) {
                ParseValue(depth + 1, true);
                m_out.Flush();
            }
            m_lex.Next();
            m_out.WriteListEnd();
        } else if (m_lex.IsSymbol('<')) {
            m_lex.Next();
            m_out.WriteValueType(vaCollection);
            while (!m_lex.IsSymbol('>')) {
                if (!m_lex.IsKeyword("item"))
                    m_lex.Error("'item' expected");
                m_lex.Next();
                // The index in brackets is optional and is written before the item's own list.
                if (m_lex.IsSymbol('[')) {
                    m_lex.Next();
                    m_out.WriteInteger(ParseInteger());
                    ExpectSymbol(']');
                }
                m_out.WriteValueType(vaList);
                // An item holds properties like an object does, but its values count as one level
                // deeper.
                while (!m_lex.IsKeyword("end"))
                    ParseProperty(depth + 1);
                m_lex.Next();
                m_out.WriteListEnd();
            }
            m_lex.Next();
            m_out.WriteListEnd();
        } else if (m_lex.IsSymbol('{')) {
            // No Next before this: ReadBinary needs '{' to be the current token. It also moves
            // past '}', so none follows either.
            m_out.WriteBinary([this](std::string& out) { m_lex.ReadBinary(out); });
        } else {
            m_lex.Error("Property value expected");
        }
    }

    TTextLexer m_lex;
    TValueWriter m_out;
};

} // namespace

std::string ObjectTextToBinary(std::string_view text) {
    return TTextToBinary(text).Convert();
}

void ObjectTextToBinary(std::string_view text, const TFormSink& sink) {
    // The output goes to the sink, and the string that Convert returns is dropped.
    TTextToBinary(text, sink).Convert();
}

// Looks at the start of the data and does not parse it, so a known format may still fail to
// convert. The binary marks are tested first.
TFormFormat DetectFormFormat(std::string_view data) {
    if (data.substr(0, 4) == kFilerSignature || HasResourceHeader(data))
        return TFormFormat::Binary;
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    size_t start = data.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return TFormFormat::Unknown;
    // The word runs to the next blank or the end of the data, so "object:" is not recognised.
    size_t end = data.find_first_of(" \t\r\n", start);
    std::string_view word = data.substr(start, end == std::string_view::npos ? end : end - start);
    if (SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline"))
        return TFormFormat::Text;
    return TFormFormat::Unknown;
}

} // namespace kt
