#pragma once
// A window's icons as the _NET_WM_ICON property holds them.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kt {

// CARDINALs (format 32): width, height, then the pixels as 0xAARRGGBB, for each image in turn.
std::vector<uint32_t> NetWmIconData(std::span<const IconImageView> images);

} // namespace kt
