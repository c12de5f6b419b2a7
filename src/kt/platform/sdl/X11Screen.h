#pragma once
#include <string>

namespace kt {

// The default screen of the X display in DISPLAY, in words ("8 bits per pixel (PseudoColor)"),
// or "" when SDL drives no X11 display.
std::string DescribeX11Screen();

// The pixels per inch that the X display in DISPLAY asks for (XPixelsPerInch).
int X11PixelsPerInch();

} // namespace kt
