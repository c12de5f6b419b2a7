#pragma once
// The frame that a form's BorderStyle and BorderIcons give its window: how much of the outer
// size (Width, Height) it takes, and what the window manager is told. The sizes are the classic
// Windows metrics (sizing frame 4, fixed frame 3, caption 19, small caption 15), so that forms
// laid out with them keep their client size:
//
// | BorderStyle   | left, right, bottom | top    | client area  | resizable | window type |
// | bsNone        | 0                   | 0      | W x H        | no        | normal, no frame at
// all | | bsSingle      | 3                   | 3 + 19 | W-6 x H-25   | no        | normal | |
// bsSizeable    | 4                   | 4 + 19 | W-8 x H-27   | yes       | normal | | bsDialog | 3
// | 3 + 19 | W-6 x H-25   | no        | dialog | | bsToolWindow  | 3                   | 3 + 15 |
// W-6 x H-21   | no        | tool | | bsSizeToolWin | 4                   | 4 + 15 | W-8 x H-23   |
// yes       | tool |
//
// A window that is not resizable has its size pinned by the size hints (minimum = maximum); a
// resizable one goes down to a client area of 1 x 1. Title-bar buttons: biSystemMenu gives the
// close button and the window menu, and without it there are no buttons; biMinimize and
// biMaximize add theirs on bsSingle and bsSizeable, maximise only when the window is resizable
// (a pinned size cannot grow). Dialogs and tool windows have the close button only; bsNone has
// none. biHelp has no counterpart on X11 and is only streamed.
#include "classes/Set.h"
#include "platform/Platform.h"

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

struct TFormFrame {
    int Left = 0; // the frame's width on each side of the client area
    int Top = 0;  // title bar included
    int Right = 0;
    int Bottom = 0;
    bool Resizable = false;
    bool Decorated = false;
    WindowRole Role = WindowRole::Normal;
    uint8_t TitleButtons = 0; // kTitle* bits
};

TFormFrame FormFrame(TFormBorderStyle style, TBorderIcons icons);

} // namespace kt
