/*
 * Turns what a key shows, or where it sits, into a virtual key code, with no state of its own.
 * Keypad symbols are reduced to a digit first, so NumLock alone picks between number and
 * navigation key; letters, digits and function keys follow by arithmetic on their ranges, and the
 * rest by a table. The number row has a separate lookup by XKB key name, which VirtualKey in
 * KeyTranslator.cpp tries before the keysym when the base symbol is not a digit.
 */
#include "kt/platform/xkb/KeysymKeys.h"

#include "kt/platform/VirtualKeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace kt {

namespace {

// The keypad key's digit, whichever of its two symbols the layout puts first; -1 for others.
int KeypadDigit(uint32_t keysym) {
    // Digit symbols are consecutive, so the offset is the digit; the navigation symbols below have
    // to be listed one by one.
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9)
        return int(keysym - XKB_KEY_KP_0);
    switch (keysym) {
    case XKB_KEY_KP_Insert:
        return 0;
    case XKB_KEY_KP_End:
        return 1;
    case XKB_KEY_KP_Down:
        return 2;
    case XKB_KEY_KP_Next:
        return 3;
    case XKB_KEY_KP_Left:
        return 4;
    case XKB_KEY_KP_Begin:
        return 5;
    case XKB_KEY_KP_Right:
        return 6;
    case XKB_KEY_KP_Home:
        return 7;
    case XKB_KEY_KP_Up:
        return 8;
    case XKB_KEY_KP_Prior:
        return 9;
    default:
        return -1;
    }
}

// The keypad without NumLock: its second meaning, as the keys printed on it say.
constexpr uint16_t kKeypadNavigation[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                            VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};

} // namespace

uint16_t KeysymToVirtualKey(uint32_t keysym, bool numLock) {
    // Zero is a real digit here (KP_0 or KP_Insert), hence the test for >= 0. KP_Begin gives 5:
    // VK_NUMPAD5 with NumLock, VK_CLEAR without.
    if (int digit = KeypadDigit(keysym); digit >= 0)
        return numLock ? uint16_t(VK_NUMPAD0 + digit) : kKeypadNavigation[digit];
    // Letter keys are reported by their capital: XKB_KEY_c is 2 past XKB_KEY_a, so it gives 'C'.
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return uint16_t('A' + (keysym - XKB_KEY_a));
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
        return uint16_t(keysym);
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12)
        return uint16_t(VK_F1 + (keysym - XKB_KEY_F1));
    switch (keysym) {
    case XKB_KEY_BackSpace:
        return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
        return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return VK_RETURN;
    case XKB_KEY_Escape:
        return VK_ESCAPE;
    case XKB_KEY_space:
        return VK_SPACE;
    case XKB_KEY_Prior:
        return VK_PRIOR;
    case XKB_KEY_Next:
        return VK_NEXT;
    case XKB_KEY_End:
        return VK_END;
    case XKB_KEY_Home:
        return VK_HOME;
    case XKB_KEY_Left:
        return VK_LEFT;
    case XKB_KEY_Up:
        return VK_UP;
    case XKB_KEY_Right:
        return VK_RIGHT;
    case XKB_KEY_Down:
        return VK_DOWN;
    case XKB_KEY_Insert:
        return VK_INSERT;
    case XKB_KEY_Delete:
        return VK_DELETE;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_ISO_Level3_Shift: // AltGr: SDL's right Alt
        return VK_MENU;
    case XKB_KEY_Pause:
        return VK_PAUSE;
    case XKB_KEY_Caps_Lock:
        return VK_CAPITAL;
    case XKB_KEY_Menu:
    case XKB_KEY_XF86MenuKB:
        return VK_APPS;
    case XKB_KEY_Num_Lock:
        return VK_NUMLOCK;
    case XKB_KEY_KP_Multiply:
        return VK_MULTIPLY;
    case XKB_KEY_KP_Add:
        return VK_ADD;
    case XKB_KEY_KP_Subtract:
        return VK_SUBTRACT;
    // The decimal key has no digit, so it passes KeypadDigit and needs its own NumLock choice.
    case XKB_KEY_KP_Delete:
    case XKB_KEY_KP_Decimal:
        return numLock ? VK_DECIMAL : VK_DELETE;
    case XKB_KEY_KP_Divide:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

uint16_t NumberRowKey(std::string_view keyName) {
    if (keyName == "AE10")
        return '0';
    // The length test comes first, so that index 3 exists. AE07 gives '7', while AE00 and AE11
    // fall through to 0.
    if (keyName.size() == 4 && keyName.starts_with("AE0") && keyName[3] >= '1' && keyName[3] <= '9')
        return uint16_t(keyName[3]);
    return 0;
}

} // namespace kt
