#pragma once
// The bottom of the toolkit: the exception hierarchy and the small conversions every layer uses.
#include "kt/Export.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kt {

// The general exception class; Message() is what a message box shows.
class KT_API Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A value of one type cannot be taken as another (Assign, colour names, numbers).
class KT_API EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A size or request that cannot be met with the memory or resources at hand.
class KT_API EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A picture file or pixel format that cannot be read or written.
class KT_API EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

KT_API std::string IntToStr(int64_t value);
// Upper-case hexadecimal, padded with zeros to at least `digits` characters.
KT_API std::string IntToHex(int64_t value, int digits);
// The value of a hexadecimal digit of either case, or -1 for any other character.
KT_API int HexDigitToInt(char c);
// value * numerator / denominator with a 64-bit intermediate, rounded half away from zero;
// -1 when the denominator is 0, as the platform function answers.
KT_API int MulDiv(int value, int numerator, int denominator);

// The UTF-8 bytes of code point `c` (up to U+10FFFF), appended to `out`.
KT_API void AppendUtf8(std::string& out, char32_t c);

} // namespace kt
