/*
 * Answers the screen's pixels per inch by asking the window system's current platform on each
 * call, without caching it.
 */
#include "kt/forms/Screen.h"

#include "kt/controls/WindowSystem.h"
#include "kt/platform/ScreenScale.h"

namespace kt {

namespace {
TScreen screen;
}

TScreen* const Screen = &screen;

int TScreen::PixelsPerInch() const {
    Platform* platform = TWindowSystem::Instance().GetPlatform();
    return platform ? platform->PixelsPerInch() : kBasePixelsPerInch;
}

} // namespace kt
