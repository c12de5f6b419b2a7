#pragma once
// The X resource database as the root window's RESOURCE_MANAGER property holds it (what
// `xrdb -query` shows), and what the desktop says there about the screen's resolution.
#include <optional>
#include <string>
#include <string_view>

namespace kt {

// The value of a resource given by its full name ("Xft.dpi"). An entry for exactly that name
// wins over one that matches through a loose binding ("*dpi", "*.dpi", "Xft*dpi").
std::optional<std::string> XResourceValue(std::string_view database, std::string_view name);

// The screen's pixels per inch: KT_SCALE when set, else Xft.dpi from `database` (null: none),
// else 96. An Xft.dpi out of range is reported in one line on stderr and ignored.
int XPixelsPerInch(const char* database);

} // namespace kt
