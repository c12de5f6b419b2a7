#pragma once
// The platform's message box on Wayland, drawn by us: the text of one or more lines and an OK
// button on the button face, in a dialog toplevel that stands on its owner. Enter, Escape,
// Space, a click on OK or the close request end it (WaylandPlatform::ShowMessage, in
// WlMessageBox.cpp). While it is up, every event for another window stays queued, in order,
// for the main loop, as on X11; frame callbacks and the compositor's loss are handled as
// always.
#include "kt/platform/Platform.h"

#include <string>
#include <vector>

namespace kt {

class TBitmap;

// The box's picture, in device pixels at `scale`: laid out once, painted whole or only the
// button. No Wayland here.
class WlMessageBoxPicture {
public:
    // The box stays within `maxWidth` x `maxHeight` (the output): lines wider are wrapped,
    // lines with no room left are cut.
    WlMessageBoxPicture(const std::string& text, double scale, int maxWidth, int maxHeight);

    // False where no font could be had: the box could show no text.
    bool HasFont() const { return m_lineHeight > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const PlatformRect& Button() const { return m_button; }
    bool OnButton(int x, int y) const;
    const std::vector<std::string>& Lines() const { return m_lines; }

    // The whole box; the button sunk as while it is pressed with the pointer on it.
    void Paint(TBitmap& picture, bool sunk) const;

private:
    double m_scale;
    std::vector<std::string> m_lines; // UTF-8
    int m_lineHeight = 0;
    int m_margin = 0;
    int m_width = 0;
    int m_height = 0;
    PlatformRect m_button;
};

} // namespace kt
