/*
 * Answers questions about the screen by asking the current platform.
 */
#include "forms/Screen.h"

#include "controls/WindowSystem.h"
#include "platform/ScreenScale.h"

namespace kt {

namespace {
TScreen screen;
}

TScreen* const Screen = &screen;

// Asked afresh on each call, so a platform installed later counts.
int TScreen::PixelsPerInch() const {
    Platform* platform = TWindowSystem::Instance().GetPlatform();
    return platform ? platform->PixelsPerInch() : kBasePixelsPerInch;
}

} // namespace kt
