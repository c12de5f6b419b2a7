#pragma once
#include <optional>
#include <string>

namespace kt {

// The default screen of the X display in DISPLAY, in words ("8 bits per pixel (PseudoColor)"),
// or "" when SDL drives no X11 display.
std::string DescribeX11Screen();

// The value of Xft.dpi in the resource database of the X display in DISPLAY (the root window's
// RESOURCE_MANAGER, as `xrdb -query` shows it): the resolution the desktop asks programs to
// lay out for. Nothing when the database holds none or there is no X display.
std::optional<std::string> X11XftDpi();

} // namespace kt
