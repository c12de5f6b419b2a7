/*
 * Splits form text into tokens, one at a time and with no way back. Next skips blanks, picks the
 * kind of token from one or two characters, leaves strings and numbers to ReadString and
 * ReadNumber, and replaces the current token. These methods share the position and line count, and
 * the constructor has already read the first token. Binary data is not split into tokens: while
 * '{' is current the caller calls ReadBinary, which starts right behind it and finishes by reading
 * the token after '}'.
 */
#include "kt/classes/TextLexer.h"

#include "kt/classes/Exceptions.h"
#include "kt/classes/TypeInfo.h"

namespace kt {

namespace {
bool IdentStart(char c) {
    // Bytes from 0x80 up count as letters, so UTF-8 names pass without being decoded. The cast
    // matters where char is signed.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || uint8_t(c) >= 0x80;
}
bool IdentChar(char c) {
    return IdentStart(c) || (c >= '0' && c <= '9');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    return HexDigitToInt(c);
}
} // namespace

TTextLexer::TTextLexer(std::string_view text) : m_text(text) {
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3;
    Next();
}

void TTextLexer::Error(const std::string& message) const {
    throw EParserError(message + " on line " + std::to_string(m_token.Line));
}

bool TTextLexer::IsKeyword(std::string_view word) const {
    // A quoted identifier does not match, so &'end' can serve as a value without closing anything.
    return m_token.Kind == TTokenKind::Ident && SameText(m_token.Text, word);
}

void TTextLexer::SkipBlanks() {
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n')
            ++m_line;
        else if (c != ' ' && c != '\t' && c != '\r')
            break;
        ++m_pos;
    }
}

void TTextLexer::Next() {
    SkipBlanks();
    // A fresh token has the kind End, so returning at the end of the text is enough, and further
    // calls give End again.
    m_token = TToken();
    m_token.Line = m_line;
    if (m_pos >= m_text.size())
        return;
    char c = m_text[m_pos];
    char next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : 0;
    if (IdentStart(c) || (c == '.' && IdentStart(next))) {
        size_t start = m_pos;
        // A dot joins the name when a letter follows: Font.Name is one token, while in "a.1" the
        // dot is left as a symbol.
        while (m_pos < m_text.size()) {
            if (IdentChar(m_text[m_pos]))
                ++m_pos;
            else if (m_text[m_pos] == '.' && m_pos + 1 < m_text.size() &&
                     IdentStart(m_text[m_pos + 1]))
                ++m_pos;
            else
                break;
        }
        m_token.Kind = TTokenKind::Ident;
        m_token.Text = std::string(m_text.substr(start, m_pos - start));
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (c == '&' && (next == '\'' || next == '#')) {
        ++m_pos;
        ReadString();
        m_token.Kind = TTokenKind::QuotedIdent;
    } else if (Digit(c) || c == '$' ||
               (c == '-' && m_pos + 1 < m_text.size() &&
                (Digit(m_text[m_pos + 1]) || m_text[m_pos + 1] == '$'))) {
        ReadNumber();
    } else {
        m_token.Kind = TTokenKind::Symbol;
        m_token.Symbol = c;
        ++m_pos;
    }
}

// Checks the pieces but does not decode them; 'It''s'#13 is one token. ForEachStringUnit relies on
// these checks, as it looks for the closing quote without testing for the end.
void TTextLexer::ReadString() {
    m_token.Kind = TTokenKind::String;
    const size_t start = m_pos;
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\'') {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
                    Error("Unterminated string");
                char q = m_text[m_pos++];
                if (q == '\'') {
                    if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                        ++m_pos;
                        continue;
                    }
                    break;
                }
            }
        } else if (c == '#') {
            ++m_pos;
            uint32_t value = 0;
            size_t digits = 0;
            bool hex = m_pos < m_text.size() && m_text[m_pos] == '$';
            if (hex)
                ++m_pos;
            while (m_pos < m_text.size()) {
                int d = hex ? HexValue(m_text[m_pos])
                            : (Digit(m_text[m_pos]) ? m_text[m_pos] - '0' : -1);
                if (d < 0)
                    break;
                value = value * (hex ? 16 : 10) + uint32_t(d);
                // Tested after each digit, so the value cannot wrap: #65535 passes and #65536
                // fails.
                if (value > 0xFFFF)
                    Error("Character code out of range");
                ++m_pos;
                ++digits;
            }
            if (digits == 0)
                Error("Character code expected");
        } else {
            break;
        }
    }
    m_token.Pieces = m_text.substr(start, m_pos - start);
}

void TTextLexer::ReadNumber() {
    size_t start = m_pos;
    if (m_text[m_pos] == '-')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '$') {
        // A '$' without digits still becomes an Integer token; ParseInteger in the converter
        // refuses it.
        ++m_pos;
        while (m_pos < m_text.size() && HexValue(m_text[m_pos]) >= 0)
            ++m_pos;
        m_token.Kind = TTokenKind::Integer;
        m_token.Text = std::string(m_text.substr(start, m_pos - start));
        return;
    }
    bool isFloat = false;
    while (m_pos < m_text.size() && Digit(m_text[m_pos]))
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        isFloat = true;
        ++m_pos;
        while (m_pos < m_text.size() && Digit(m_text[m_pos]))
            ++m_pos;
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        // Looks ahead without moving m_pos: in "1e" no digit follows, so the number stays 1 and
        // the e starts the next token.
        size_t p = m_pos + 1;
        if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-'))
            ++p;
        if (p < m_text.size() && Digit(m_text[p])) {
            isFloat = true;
            m_pos = p;
            while (m_pos < m_text.size() && Digit(m_text[m_pos]))
                ++m_pos;
        }
    }
    m_token.Text = std::string(m_text.substr(start, m_pos - start));
    if (m_pos < m_text.size()) {
        // Setting bit 0x20 lowers the letter. It is a suffix when the name characters stop there:
        // 5c is a float, but 5cm is the integer 5 and the identifier cm.
        char s = char(m_text[m_pos] | 0x20);
        if ((s == 's' || s == 'c' || s == 'd') &&
            (m_pos + 1 >= m_text.size() || !IdentChar(m_text[m_pos + 1]))) {
            m_token.Suffix = s;
            isFloat = true;
            ++m_pos;
        }
    }
    m_token.Kind = isFloat ? TTokenKind::Float : TTokenKind::Integer;
}

std::string TTextLexer::ReadBinary() {
    std::string bytes;
    ReadBinary(bytes);
    return bytes;
}

void TTextLexer::ReadBinary(std::string& bytes) {
    // Room for what the digits up to '}' can make, so that a long value is not grown twice.
    size_t close = m_text.find('}', m_pos);
    // Two digits make one byte; blanks in between make this an overestimate.
    bytes.reserve(bytes.size() +
                  ((close == std::string_view::npos ? m_text.size() : close) - m_pos) / 2);
    int high = -1;
    for (;;) {
        if (m_pos >= m_text.size())
            Error("'}' expected");
        char c = m_text[m_pos++];
        if (c == '}')
            break;
        if (c == '\n') {
            ++m_line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        int d = HexValue(c);
        if (d < 0) {
            // The current token is still '{', perhaps many lines up, so its line is moved for the
            // message.
            m_token.Line = m_line;
            Error("Invalid binary value");
        }
        if (high < 0) {
            high = d;
        } else {
            // A pair may be split by blanks or a line break: "4 1" still gives 0x41.
            bytes += char(high * 16 + d);
            high = -1;
        }
    }
    if (high >= 0)
        Error("Odd number of hex digits in binary value");
    Next();
}

} // namespace kt
