#pragma once
// Characters of UTF-8 text as the text renderer draws them: a well-formed sequence is one
// character, and any byte that does not start one is a character of its own (taken as
// Latin-1), so malformed text still draws and every byte belongs to exactly one character.
#include "kt/Export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kt {

// The character that starts at byte `pos` (which must be inside the text); `pos` moves past it.
KT_API char32_t NextUtf8Char(std::string_view text, size_t& pos);
// The first byte of the character holding byte `pos`; the text's size for `pos` past its end.
KT_API size_t Utf8CharStart(std::string_view text, size_t pos);
KT_API std::u32string DecodeUtf8(std::string_view text);

} // namespace kt
