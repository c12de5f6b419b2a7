// X keysyms to virtual keys: the keys the SDL platform knows, with the same codes.
#include "kt/platform/xkb/KeysymKeys.h"

#include "kt/platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <utility>

#include <xkbcommon/xkbcommon-keysyms.h>

using namespace kt;

namespace {

// Checks the two lookups that lead to a virtual key: one from a keysym and the NumLock state, the
// other from the XKB name of a key. Both tests walk a table of inputs and expected codes, where 0
// means that there is no virtual key. The rows do not depend on each other, so covering another
// key takes just another row.
struct KeyCase {
    uint32_t keysym;
    uint16_t off; // NumLock off
    uint16_t on;  // NumLock on
};

// Equal codes in a row mean that NumLock makes no difference. On the keypad it decides alone,
// whichever symbol the layout lists first: KP_Up and KP_8 both give VK_UP with it off and
// VK_NUMPAD0 + 8 with it on.
const KeyCase kKeys[] = {
    {XKB_KEY_a, 'A', 'A'},
    {XKB_KEY_z, 'Z', 'Z'},
    {XKB_KEY_A, 0, 0}, // a key whose first symbol is a capital is no letter key to SDL either
    {XKB_KEY_0, '0', '0'},
    {XKB_KEY_9, '9', '9'},
    {XKB_KEY_exclam, 0, 0},
    {XKB_KEY_F1, VK_F1, VK_F1},
    {XKB_KEY_F4, VK_F4, VK_F4},
    {XKB_KEY_F10, VK_F10, VK_F10},
    {XKB_KEY_F12, VK_F12, VK_F12},
    {XKB_KEY_F13, 0, 0},
    {XKB_KEY_BackSpace, VK_BACK, VK_BACK},
    {XKB_KEY_Tab, VK_TAB, VK_TAB},
    {XKB_KEY_Return, VK_RETURN, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE, VK_SPACE},
    {XKB_KEY_Prior, VK_PRIOR, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT, VK_NEXT},
    {XKB_KEY_End, VK_END, VK_END},
    {XKB_KEY_Home, VK_HOME, VK_HOME},
    {XKB_KEY_Left, VK_LEFT, VK_LEFT},
    {XKB_KEY_Up, VK_UP, VK_UP},
    {XKB_KEY_Right, VK_RIGHT, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE, VK_DELETE},
    {XKB_KEY_Shift_L, VK_SHIFT, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU, VK_MENU},
    {XKB_KEY_Pause, VK_PAUSE, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL, VK_CAPITAL},
    {XKB_KEY_Num_Lock, VK_NUMLOCK, VK_NUMLOCK},
    {XKB_KEY_Menu, VK_APPS, VK_APPS},
    {XKB_KEY_XF86MenuKB, VK_APPS, VK_APPS},
    // The keypad: its first symbol is the navigation one in most layouts, the digit in some.
    {XKB_KEY_KP_Insert, VK_INSERT, VK_NUMPAD0},
    {XKB_KEY_KP_End, VK_END, VK_NUMPAD0 + 1},
    {XKB_KEY_KP_Down, VK_DOWN, VK_NUMPAD0 + 2},
    {XKB_KEY_KP_Next, VK_NEXT, VK_NUMPAD0 + 3},
    {XKB_KEY_KP_Left, VK_LEFT, VK_NUMPAD0 + 4},
    {XKB_KEY_KP_Begin, VK_CLEAR, VK_NUMPAD0 + 5},
    {XKB_KEY_KP_Right, VK_RIGHT, VK_NUMPAD0 + 6},
    {XKB_KEY_KP_Home, VK_HOME, VK_NUMPAD0 + 7},
    {XKB_KEY_KP_Up, VK_UP, VK_NUMPAD0 + 8},
    {XKB_KEY_KP_Prior, VK_PRIOR, VK_NUMPAD0 + 9},
    {XKB_KEY_KP_Delete, VK_DELETE, VK_DECIMAL},
    {XKB_KEY_KP_0, VK_INSERT, VK_NUMPAD0},
    {XKB_KEY_KP_5, VK_CLEAR, VK_NUMPAD0 + 5},
    {XKB_KEY_KP_8, VK_UP, VK_NUMPAD0 + 8},
    {XKB_KEY_KP_9, VK_PRIOR, VK_NUMPAD0 + 9},
    {XKB_KEY_KP_Decimal, VK_DELETE, VK_DECIMAL},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD, VK_ADD},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT, VK_SUBTRACT},
    {XKB_KEY_KP_Divide, VK_DIVIDE, VK_DIVIDE},
    // Keys the layers above do not know.
    {XKB_KEY_Cyrillic_ef, 0, 0},
    {XKB_KEY_dead_acute, 0, 0},
    {XKB_KEY_Multi_key, 0, 0},
    {XKB_KEY_Super_L, 0, 0},
    {XKB_KEY_Mode_switch, 0, 0},
    {XKB_KEY_minus, 0, 0},
    {XKB_KEY_Print, 0, 0},
    {XKB_KEY_NoSymbol, 0, 0},
};

TEST(KeysymKeys, AsTheSdlPlatformNamesThem) {
    for (const KeyCase& c : kKeys) {
        // Names the row in hexadecimal for both expectations below. They do not stop the test, so
        // one run reports every wrong row.
        SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << c.keysym);
        EXPECT_EQ(KeysymToVirtualKey(c.keysym, false), c.off);
        EXPECT_EQ(KeysymToVirtualKey(c.keysym, true), c.on);
    }
}

TEST(KeysymKeys, TheNumberRowIsDigitsWhateverItTypes) {
    // The key is told by its place, not by its symbol. AE01 to AE09 are the digits 1 to 9 and AE10
    // is '0', which is code 48 and so distinct from the 0 for no key. The others must be refused:
    // AE00, AE11 and AE12 are outside the digits, AD01 and KP1 are not in the row, and AE1, AE011
    // and the empty name have the wrong length.
    const std::pair<const char*, uint16_t> names[] = {
        {"AE01", '1'}, {"AE09", '9'}, {"AE10", '0'}, {"AE00", 0},  {"AE11", 0}, {"AE12", 0},
        {"AD01", 0},   {"KP1", 0},    {"AE1", 0},    {"AE011", 0}, {"", 0}};
    for (const auto& [name, key] : names)
        EXPECT_EQ(NumberRowKey(name), key) << name;
}

} // namespace
