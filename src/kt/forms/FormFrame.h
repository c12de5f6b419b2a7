#pragma once
// The frame that a form's BorderStyle and BorderIcons give its window: how much of the outer
// size it takes, and what the window manager is told. The table of the border styles is in
// Form.h.
#include "kt/Export.h"
#include "kt/classes/Set.h"
#include "kt/platform/Platform.h"

#include <cstdint>

namespace kt {

enum class TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

struct KT_API TFormFrame {
    int Left = 0; // the frame's width on each side of the client area
    int Top = 0;  // title bar included
    int Right = 0;
    int Bottom = 0;
    bool Resizable = false;
    bool Decorated = false;
    WindowRole Role = WindowRole::Normal;
    uint8_t TitleButtons = 0; // kTitle* bits
};

KT_API TFormFrame FormFrame(TFormBorderStyle style, TBorderIcons icons);

} // namespace kt
