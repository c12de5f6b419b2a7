#pragma once
// Cursor images from the desktop's cursor theme, read straight from its Xcursor files: only
// the one shape asked for, at the size nearest the one wanted, not the whole theme.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct XcursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::vector<uint32_t> Pixels; // premultiplied ARGB, rows top-down
};

// The first image of the nominal size nearest `size` in the bytes of an Xcursor file; nothing
// when they are no such file, or hold no image within bounds (at most 1024 x 1024).
std::optional<XcursorImage> ReadXcursor(std::string_view bytes, int size);

// The cursor `name` of `theme` (XCURSOR_THEME's; "default" when empty) at `size`, looked for
// as libXcursor looks: in XCURSOR_PATH or ~/.local/share/icons, ~/.icons, /usr/share/icons,
// /usr/share/pixmaps, following the themes an index.theme inherits.
std::optional<XcursorImage> LoadThemeCursor(const std::string& theme, const std::string& name,
                                            int size);

} // namespace kt
