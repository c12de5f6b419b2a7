/*
 * Words the refusal of a screen in two steps: DescribeXVisual makes the description that
 * CannotDrawMessage takes as `screen`.
 */
#include "kt/platform/xshared/XScreenText.h"

namespace kt {

std::string DescribeXVisual(int depth, int visualClass) {
    static constexpr const char* kClasses[] = {"StaticGray",  "GrayScale", "StaticColor",
                                               "PseudoColor", "TrueColor", "DirectColor"};
    std::string text = std::to_string(depth) + " bits per pixel";
    // The class indexes kClasses, so a number outside 0 to 5 leaves just the depth.
    if (visualClass >= 0 && visualClass < 6)
        text += std::string(" (") + kClasses[visualClass] + ")";
    return text;
}

std::string CannotDrawMessage(const std::string& screen) {
    return "cannot draw on this display: its screen has " + screen +
           "; use a screen of 15, 16 or 24 bits per pixel";
}

} // namespace kt
