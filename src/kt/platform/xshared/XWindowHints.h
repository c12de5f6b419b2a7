#pragma once
// What a top-level window tells the window manager, as property values that Xlib and XCB send
// alike.
#include "kt/platform/Platform.h"

#include <array>
#include <cstdint>

namespace kt {

// _MOTIF_WM_HINTS (format 32, five items): the frame's decorations and the user's functions.
std::array<uint32_t, 5> MotifWmHints(const WindowSpec& spec);

// The atom name for _NET_WM_WINDOW_TYPE.
const char* NetWmWindowType(const WindowSpec& spec);

} // namespace kt
