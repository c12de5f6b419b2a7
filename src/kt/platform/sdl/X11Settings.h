#pragma once
// The desktop's settings that a settings daemon publishes on X11 (the XSETTINGS protocol:
// GTK and Qt desktops, xsettingsd).
#include <map>
#include <string>

struct SDL_Window;

namespace kt {

// The integer settings ("Net/CursorBlinkTime" -> 1200) of the display that `window` is on; empty
// when it is not on X11, without a settings daemon, or when the daemon's data is malformed.
std::map<std::string, int> ReadX11IntSettings(SDL_Window* window);

} // namespace kt
