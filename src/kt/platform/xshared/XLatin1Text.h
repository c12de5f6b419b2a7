#pragma once
// Text for X clients that speak Latin-1 (the STRING type) rather than UTF-8.
#include <string>
#include <string_view>

namespace kt {

// Characters beyond Latin-1, and broken sequences, become '?'.
std::string Utf8ToLatin1(std::string_view utf8);
void AppendLatin1AsUtf8(std::string& to, std::string_view latin1);

} // namespace kt
