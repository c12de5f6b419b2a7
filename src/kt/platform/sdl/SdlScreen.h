#pragma once

namespace kt {

// The resolution of SDL's first display in pixels per inch, after SDL_Init, where SDL does not
// drive X11 (there Xft.dpi decides, SdlX11.h): KT_SCALE when it is set, else what SDL
// measures, if it is believable.
int SdlScreenPixelsPerInch();

} // namespace kt
