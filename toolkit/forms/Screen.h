#pragma once
// The screen that forms are shown on, as the window system reports it.
//
//   if (Screen->PixelsPerInch() != form->PixelsPerInch()) ...
namespace kt {

class TScreen {
public:
    // 96 at a scale of 1 (KT_SCALE and the desktop's setting change it; see ScreenScale.h);
    // 96 also while no platform is installed.
    int PixelsPerInch() const;
};

extern TScreen* const Screen;

} // namespace kt
