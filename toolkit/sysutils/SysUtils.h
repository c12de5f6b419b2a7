#pragma once
// The bottom of the toolkit: the exception hierarchy and the small conversions every layer uses.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kt {

// The general exception class; Message() is what a message box shows.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A value of one type cannot be taken as another (Assign, colour names, numbers).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A size or request that cannot be met with the memory or resources at hand.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A picture file or pixel format that cannot be read or written.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

std::string IntToStr(int64_t value);
// Upper-case hexadecimal, padded with zeros to at least `digits` characters.
std::string IntToHex(int64_t value, int digits);
// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitToInt(char c);
// value * numerator / denominator with a 64-bit intermediate, rounded half away from zero;
// -1 when the denominator is 0, as the platform function answers.
int MulDiv(int value, int numerator, int denominator);

} // namespace kt
