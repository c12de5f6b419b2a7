#pragma once
// The screen that forms are shown on, as the window system reports it.
//
//   if (Screen->PixelsPerInch() != form->PixelsPerInch()) ...
#include "kt/Export.h"

namespace kt {

class KT_API TScreen {
public:
    // 96 at a scale of 1 (KT_SCALE and the desktop's setting change it; see ScreenScale.h);
    // 96 also while no platform is installed.
    int PixelsPerInch() const;
};

extern KT_API TScreen* const Screen;

} // namespace kt
