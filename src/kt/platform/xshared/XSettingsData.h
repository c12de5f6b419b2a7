#pragma once
// The desktop's settings that a settings daemon publishes on X11 (the XSETTINGS protocol: GTK
// and Qt desktops, xsettingsd), read from the bytes of the _XSETTINGS_SETTINGS property.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace kt {

// The integer settings ("Net/CursorBlinkTime" -> 1200); what follows a malformed entry is lost.
std::map<std::string, int> ParseXSettingsIntegers(std::span<const uint8_t> data);

// The caret's blinking as the settings ask for it; the defaults where they say nothing.
CaretBlinkSettings CaretBlinkFromXSettings(const std::map<std::string, int>& settings);

} // namespace kt
