/*
 * Turns SDL key codes into VK_ virtual-key codes, with 0 for a key that has none. With NumLock off
 * the keypad's navigation meanings are tried first; then letters, digits, function keys and keypad
 * digits are computed by offset, and a switch handles the rest. SdlPlatform::Translate calls this
 * for key presses and releases and drops the event on 0.
 */
#include "kt/platform/sdl/SdlPlatform.h"

#include "kt/platform/sdl/SdlApi.h"

namespace kt {

namespace {

// The keypad without NumLock: its second meaning, as the keys printed on it say.
uint16_t KeypadNavigation(int32_t key) {
    switch (key) {
    case SDLK_KP_0:
        return VK_INSERT;
    case SDLK_KP_1:
        return VK_END;
    case SDLK_KP_2:
        return VK_DOWN;
    case SDLK_KP_3:
        return VK_NEXT;
    case SDLK_KP_4:
        return VK_LEFT;
    case SDLK_KP_5:
        return VK_CLEAR;
    case SDLK_KP_6:
        return VK_RIGHT;
    case SDLK_KP_7:
        return VK_HOME;
    case SDLK_KP_8:
        return VK_UP;
    case SDLK_KP_9:
        return VK_PRIOR;
    case SDLK_KP_PERIOD:
        return VK_DELETE;
    default:
        // Not a failure: the caller goes on to the ordinary mapping, so keypad Enter and the
        // operators mean the same with or without NumLock.
        return 0;
    }
}

} // namespace

uint16_t SdlKeyToVirtualKey(int32_t key, bool numLock) {
    if (!numLock)
        if (uint16_t vk = KeypadNavigation(key))
            return vk;
    // SDL codes a letter key by its lower-case character, while the virtual key is the capital:
    // SDLK_c is 2 past SDLK_a and gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return uint16_t('A' + (key - SDLK_a));
    // Both sides use the ASCII digit, so the code passes through unchanged.
    if (key >= SDLK_0 && key <= SDLK_9)
        return uint16_t(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return uint16_t(VK_F1 + (key - SDLK_F1));
    // SDL numbers the keypad 1 to 9 and then 0, so 0 cannot share this offset and is handled in
    // the switch. SDLK_KP_3 gives VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD3.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return uint16_t(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    // Left and right modifier keys merge into one code here, so the side is lost to the caller.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_APPLICATION:
    case SDLK_MENU:
        return VK_APPS;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        // Punctuation keys such as the comma end here; characters they type arrive separately as
        // SDL_TEXTINPUT while text input is on.
        return 0;
    }
}

} // namespace kt
