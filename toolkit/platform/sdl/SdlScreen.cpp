#include "kt/platform/sdl/SdlScreen.h"
#include "kt/platform/ScreenScale.h"
#include "kt/platform/sdl/X11Screen.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kt {

namespace {

// SDL measures from the physical size that the display reports. Square pixels of a plausible
// size are believed, rounded to quarter steps of 96 so that a monitor of 92 or 101 dots per
// inch lays out as one of 96 does.
int MeasuredPixelsPerInch() {
    float h = 0, v = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &h, &v) != 0 || !std::isfinite(h) || !std::isfinite(v))
        return kBasePixelsPerInch;
    if (h < kMinScreenScale * kBasePixelsPerInch || h > kMaxScreenScale * kBasePixelsPerInch ||
        std::fabs(h - v) > 0.05f * h)
        return kBasePixelsPerInch;
    const int step = kBasePixelsPerInch / 4;
    return int(std::lround(h / step)) * step;
}

} // namespace

int SdlScreenPixelsPerInch() {
    if (std::optional<int> scale = ScaleOverride())
        return *scale;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return MeasuredPixelsPerInch();
    // X servers make physical sizes up (Xvfb reports none, Xorg without a monitor's data
    // assumes one); a desktop that wants another scale says so in Xft.dpi.
    std::optional<std::string> xft = X11XftDpi();
    if (!xft)
        return kBasePixelsPerInch;
    if (std::optional<int> ppi = PixelsPerInchOfDpi(*xft))
        return *ppi;
    std::fprintf(stderr, "Xft.dpi %s ignored: give 48 to 768 dots per inch\n", xft->c_str());
    return kBasePixelsPerInch;
}

} // namespace kt
