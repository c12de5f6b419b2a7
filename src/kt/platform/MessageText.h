#pragma once
// The text of a message box as lines that fit its width. No window system here: the font's
// measure comes in as a function.
#include "kt/Export.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// Code points of UTF-8 text; a broken sequence gives U+FFFD for each byte it spoils.
KT_API std::u32string DecodeUtf8Lossy(std::string_view utf8);

// The text split at its line breaks (CR LF, LF or CR) and each line wrapped at spaces into lines
// of at most `maxWidth` pixels; a word wider than that is broken where it must be. Tabs count as
// four spaces. The spaces where a line was wrapped are dropped; other spaces stay.
KT_API std::vector<std::u32string> WrapMessageText(std::u32string_view text, int maxWidth,
                                                   const std::function<int(char32_t)>& width);

} // namespace kt
