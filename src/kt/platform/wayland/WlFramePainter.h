#pragma once
// The picture of a frame that we draw: the border's raised edges, the caption in the desktop's
// caption colours with the title, and the title-bar buttons, at the device size of the layout
// (so as sharp at 1.5 as at 1 and 2).
#include "kt/platform/wayland/WlFrame.h"

#include <string>

namespace kt {

class TBitmap;

struct WlFrameLook {
    bool Active = true; // the window has the focus
    FramePart Hover = FramePart::None;
    FramePart Pressed = FramePart::None;
};

// Draws the frame's `area` (device pixels; all of it when empty) into `picture`, sized to it;
// the client area's part, hidden by the window, is the button face.
void PaintFrame(TBitmap& picture, const WlFrameLayout& layout, const std::string& title,
                const WlFrameLook& look, const PlatformRect& area = {});

} // namespace kt
