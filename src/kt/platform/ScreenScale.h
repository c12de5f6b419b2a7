#pragma once
// How many pixels make an inch on the screen: 96 at a scale of 1. Forms laid out at another
// resolution are scaled to it when they are read. KT_SCALE, when set, overrides what the
// display says: KT_SCALE=2 is 192 pixels per inch, KT_SCALE=1.5 is 144.
#include "kt/Export.h"

#include <optional>
#include <string_view>

namespace kt {

constexpr int kBasePixelsPerInch = 96;
// Scales outside this range make no usable window on any screen.
constexpr double kMinScreenScale = 0.5;
constexpr double kMaxScreenScale = 8;

// The pixels per inch of a scale factor written as a decimal number ("2", "1.25"); nothing
// when the text is no such number or the scale lies outside kMinScreenScale..kMaxScreenScale.
KT_API std::optional<int> PixelsPerInchOfScale(std::string_view text);
// The same for a resolution in dots per inch ("192", "144.5"), as X resources give it.
KT_API std::optional<int> PixelsPerInchOfDpi(std::string_view text);

// KT_SCALE as pixels per inch. A value that PixelsPerInchOfScale refuses is reported in one
// line on stderr and then ignored, as is an empty one.
KT_API std::optional<int> ScaleOverride();

} // namespace kt
