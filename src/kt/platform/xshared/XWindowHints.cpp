/*
 * Translates a window's specification into two property values for window managers: the Motif
 * frame hints and the name of the window's type. Both functions depend on nothing but the
 * specification passed in, keep no state and can be called in either order.
 */
#include "kt/platform/xshared/XWindowHints.h"

namespace kt {

namespace {

// Window managers still read the Motif hints for the frame. Of the five items the first says
// which of the next two count; without the "all" bit (1) each bit names what is there.
constexpr uint32_t kMwmHintsFunctions = 1 << 0;
constexpr uint32_t kMwmHintsDecorations = 1 << 1;
constexpr uint32_t kMwmFuncResize = 1 << 1;
constexpr uint32_t kMwmFuncMove = 1 << 2;
constexpr uint32_t kMwmFuncMinimize = 1 << 3;
constexpr uint32_t kMwmFuncMaximize = 1 << 4;
constexpr uint32_t kMwmFuncClose = 1 << 5;
constexpr uint32_t kMwmDecorBorder = 1 << 1;
constexpr uint32_t kMwmDecorResizeHandle = 1 << 2;
constexpr uint32_t kMwmDecorTitle = 1 << 3;
constexpr uint32_t kMwmDecorMenu = 1 << 4;
constexpr uint32_t kMwmDecorMinimize = 1 << 5;
constexpr uint32_t kMwmDecorMaximize = 1 << 6;

} // namespace

// For a decorated, resizable window with just a close button, functions are 4 + 2 + 32 = 38 and
// decorations 2 + 8 + 4 + 16 = 30, so the result is {3, 38, 30, 0, 0}. Moving is granted whatever
// the specification says.
std::array<uint32_t, 5> MotifWmHints(const WindowSpec& spec) {
    uint32_t functions = kMwmFuncMove;
    uint32_t decorations = 0;
    if (spec.Resizable)
        functions |= kMwmFuncResize;
    if (spec.TitleButtons & kTitleClose)
        functions |= kMwmFuncClose;
    if (spec.TitleButtons & kTitleMinimize)
        functions |= kMwmFuncMinimize;
    if (spec.TitleButtons & kTitleMaximize)
        functions |= kMwmFuncMaximize;
    // Otherwise decorations stay 0. The decorations flag is still set in the first item, so that 0
    // asks for no frame instead of leaving the choice open.
    if (spec.Decorated && spec.Kind != WindowKind::Tooltip) {
        decorations = kMwmDecorBorder | kMwmDecorTitle;
        if (spec.Resizable)
            decorations |= kMwmDecorResizeHandle;
        if (spec.TitleButtons & kTitleClose)
            decorations |= kMwmDecorMenu;
        if (spec.TitleButtons & kTitleMinimize)
            decorations |= kMwmDecorMinimize;
        if (spec.TitleButtons & kTitleMaximize)
            decorations |= kMwmDecorMaximize;
    }
    return {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
}

const char* NetWmWindowType(const WindowSpec& spec) {
    // Tested before the role, so a tooltip stays a tooltip whatever role it carries.
    if (spec.Kind == WindowKind::Tooltip)
        return "_NET_WM_WINDOW_TYPE_TOOLTIP";
    switch (spec.Role) {
    case WindowRole::Dialog:
        return "_NET_WM_WINDOW_TYPE_DIALOG";
    case WindowRole::Tool:
        return "_NET_WM_WINDOW_TYPE_UTILITY";
    case WindowRole::Normal:
        break;
    }
    return "_NET_WM_WINDOW_TYPE_NORMAL";
}

} // namespace kt
