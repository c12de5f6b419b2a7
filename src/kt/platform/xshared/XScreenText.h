#pragma once
// How an X screen that the toolkit cannot draw on is named in the message that refuses it.
#include <string>

namespace kt {

// "8 bits per pixel (PseudoColor)"; the visual class as the X protocol numbers it.
std::string DescribeXVisual(int depth, int visualClass);

// "cannot draw on this display: its screen has <screen>; use a screen of 15, 16 or 24 bits per
// pixel"
std::string CannotDrawMessage(const std::string& screen);

} // namespace kt
