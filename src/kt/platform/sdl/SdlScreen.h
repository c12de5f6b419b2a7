#pragma once

namespace kt {

// The resolution of SDL's first display in pixels per inch, after SDL_Init: KT_SCALE when it is
// set; on X11 the desktop's Xft.dpi, else 96; elsewhere what SDL measures, if it is believable.
int SdlScreenPixelsPerInch();

} // namespace kt
