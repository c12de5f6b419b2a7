#pragma once
// What a key event of the X server or a Wayland compositor says to the layers above: KeyDown and
// KeyUp with the virtual key, its modifiers and Repeat as the SDL platform gives them, and while
// text input is on the text it types. Knows xkbcommon and no connection, so tests drive it with
// keymaps of their own.
#include "kt/platform/Platform.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <deque>

namespace kt {

class XkbComposer;

// kModShift, kModCtrl and kModAlt of an X event's state (Shift, Control, Mod1), or of the
// effective modifiers a Wayland keyboard's xkb_state serialises.
uint16_t XStateModifiers(uint16_t xState);

class KeyTranslator {
public:
    // `xState` is the event's state (the modifiers before it). With `text` on, a press also
    // types: through `composer` when there is one (a sequence's keys type nothing but its
    // result; they still go down and up, as on SDL), never with Ctrl or Alt held, never
    // control characters.
    void Key(xkb_state* state, xkb_keycode_t keycode, uint16_t xState, bool press, WindowId window,
             bool text, XkbComposer* composer, std::deque<PlatformEvent>& out);
    // The keyboard went to another program: every key still down is released, as on SDL.
    void ReleaseAll(std::deque<PlatformEvent>& out);
    // The window is gone: its keys are forgotten, with no events.
    void Forget(WindowId window);

private:
    struct Held {
        uint16_t Key = 0; // 0: up
        WindowId Window = kNoWindow;
    };
    // The modifiers a key event reports: those of the state, with a modifier key's own bit as
    // it is after the event, while another key of the same kind is not held.
    uint16_t OwnModifier(uint16_t mods, uint16_t key, xkb_keycode_t keycode, bool press) const;

    std::array<Held, 256> m_held{}; // by key code; a press of a held key repeats
};

} // namespace kt
