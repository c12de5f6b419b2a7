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
    std::string Text;               // identifier or number as written (suffix removed)
    char Suffix = 0;                // float: 0, 's', 'c' or 'd' (lower case)
    std::vector<TStringUnit> Units; // string, quoted identifier
    int Line = 1;
};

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
    // After a '{' token: the bytes of the hex digits up to '}', which is consumed.
    std::string ReadBinary();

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
