/*
 * Works out a window's frame from its border style and icons. The style picks the edge width,
 * caption height, resizability and window role; the icons then add title buttons, as far as the
 * style allows them.
 */
#include "kt/forms/FormFrame.h"

namespace kt {

namespace {

constexpr int kSizingFrame = 4;
constexpr int kFixedFrame = 3;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;

// The caption adds to the top edge alone: side 4 and caption 19 give 4, 23, 4, 4.
TFormFrame Frame(int side, int caption, bool resizable, WindowRole role) {
    return {side, side + caption, side, side, resizable, true, role, 0};
}

} // namespace

TFormFrame FormFrame(TFormBorderStyle style, TBorderIcons icons) {
    TFormFrame f;
    bool minMax = false;
    switch (style) {
    case TFormBorderStyle::bsNone:
        // No border: zero widths, undecorated and without buttons, whatever the icons say.
        return f;
    case TFormBorderStyle::bsSingle:
        f = Frame(kFixedFrame, kCaption, false, WindowRole::Normal);
        minMax = true;
        break;
    case TFormBorderStyle::bsSizeable:
        f = Frame(kSizingFrame, kCaption, true, WindowRole::Normal);
        minMax = true;
        break;
    case TFormBorderStyle::bsDialog:
        f = Frame(kFixedFrame, kCaption, false, WindowRole::Dialog);
        break;
    case TFormBorderStyle::bsToolWindow:
        f = Frame(kFixedFrame, kSmallCaption, false, WindowRole::Tool);
        break;
    case TFormBorderStyle::bsSizeToolWin:
        f = Frame(kSizingFrame, kSmallCaption, true, WindowRole::Tool);
        break;
    }
    // Without the system menu there are no title buttons at all, even if minimize or maximize is
    // asked for.
    if (!icons.Contains(biSystemMenu))
        return f;
    f.TitleButtons = kTitleClose;
    if (minMax && icons.Contains(biMinimize))
        f.TitleButtons |= kTitleMinimize;
    // Maximizing needs a resizable frame too, so bsSingle can get a minimize button but not this
    // one.
    if (minMax && f.Resizable && icons.Contains(biMaximize))
        f.TitleButtons |= kTitleMaximize;
    return f;
}

} // namespace kt
