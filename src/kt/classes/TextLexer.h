#pragma once
// Tokens of the text form: identifiers (dotted paths included, and ".Owner" with a leading
// dot), identifiers of any bytes written as & and a string (&'1st', &''), integers, floats
// with their suffix, strings as pieces (quoted bytes and #codes), and single-character symbols.
#include "kt/Export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

enum class TTokenKind { End, Symbol, Ident, QuotedIdent, Integer, Float, String };

// One character of a string token: a byte from inside quotes, or a #code (UTF-16 unit).
struct KT_API TStringUnit {
    uint32_t Value;
    bool Code;
};

struct KT_API TToken {
    TTokenKind Kind = TTokenKind::End;
    char Symbol = 0;
    std::string Text; // identifier or number as written (suffix removed)
    char Suffix = 0;  // float: 0, 's', 'c' or 'd' (lower case)
    // String, quoted identifier: its pieces as written, checked as they were read. A view of
    // the text rather than its characters, so that a huge string costs no copy of its own.
    std::string_view Pieces;
    int Line = 1;
};

// Calls `unit(TStringUnit)` for each character of a string token's pieces, in order. The
// pieces may be those of several tokens and what lies between them: blanks and '+' between
// pieces are passed over.
template <class F> void ForEachStringUnit(std::string_view pieces, F&& unit) {
    size_t i = 0;
    while (i < pieces.size()) {
        char between = pieces[i];
        if (between == ' ' || between == '\t' || between == '\r' || between == '\n' ||
            between == '+') {
            ++i;
            continue;
        }
        if (pieces[i] == '\'') {
            for (++i;; ++i) {
                if (pieces[i] == '\'') {
                    if (i + 1 < pieces.size() && pieces[i + 1] == '\'') {
                        unit(TStringUnit{'\'', false});
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                unit(TStringUnit{uint8_t(pieces[i]), false});
            }
            continue;
        }
        // '#', then decimal digits or '$' and hex digits, at most 0xFFFF.
        ++i;
        bool hex = i < pieces.size() && pieces[i] == '$';
        i += hex;
        uint32_t value = 0;
        for (; i < pieces.size(); ++i) {
            char c = pieces[i];
            int d = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
            if (d < 0)
                break;
            value = value * (hex ? 16 : 10) + uint32_t(d);
        }
        unit(TStringUnit{value, true});
    }
}

class KT_API TTextLexer {
public:
    explicit TTextLexer(std::string_view text);

    const TToken& Token() const { return m_token; }
    void Next();
    bool IsSymbol(char c) const {
        return m_token.Kind == TTokenKind::Symbol && m_token.Symbol == c;
    }
    // An identifier equal to `word`, case-insensitive.
    bool IsKeyword(std::string_view word) const;
    // After a '{' token: the bytes of the hex digits up to '}', which is consumed; appended to
    // `bytes`.
    std::string ReadBinary();
    void ReadBinary(std::string& bytes);

    [[noreturn]] void Error(const std::string& message) const;

private:
    void SkipBlanks();
    void ReadString();
    void ReadNumber();

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
    TToken m_token;
};

} // namespace kt
