#pragma once
// The program's icon: a decimal switch drawn by the switch painter at each icon size, on a
// transparent background.
#include "kt/graphics/Icon.h"

#include <vector>

namespace kt {

// The sizes of the demo's icon, in pixels.
inline const std::vector<int> kIconSizes = {16, 32, 48, 64};

// A switch at `position` filling the height of a size x size square, centred, the rest clear;
// drawn at twice the size and averaged down.
TIconImage RenderSwitchIconImage(int size, int position);
// One image for each of kIconSizes.
TIcon RenderSwitchIcon();
// The images of the icon side by side on one transparent sheet, 4 pixels apart, tops aligned.
TIconImage IconSheet(const TIcon& icon);

} // namespace kt
