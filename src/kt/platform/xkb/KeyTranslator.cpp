#include "kt/platform/xkb/KeyTranslator.h"

#include "kt/platform/xkb/KeysymKeys.h"
#include "kt/platform/xkb/XkbApi.h"
#include "kt/platform/xkb/XkbComposer.h"

#include <string>
#include <utility>

namespace kt {

namespace {

// The core modifier masks, the same in an X event's state and in the effective modifiers that
// xkbcommon serialises for the usual keymaps (Shift, Lock, Control, Mod1 to Mod5 in that order).
constexpr uint16_t kShiftMask = 1 << 0, kControlMask = 1 << 2, kMod1Mask = 1 << 3;
// xkbcommon's NumLock and the servers' too: the lock sets Mod2.
constexpr uint16_t kNumLockMask = 1 << 4;

uint16_t ModifierBit(uint16_t key) {
    switch (key) {
    case VK_SHIFT:
        return kModShift;
    case VK_CONTROL:
        return kModCtrl;
    case VK_MENU:
        return kModAlt;
    default:
        return 0;
    }
}

// The key's symbol at the first level of its layout: what SDL names the key by.
xkb_keysym_t BaseKeysym(xkb_state* state, xkb_keycode_t keycode) {
    xkb_layout_index_t layout = xkb_state_key_get_layout(state, keycode);
    if (layout == XKB_LAYOUT_INVALID)
        layout = 0;
    const xkb_keysym_t* syms = nullptr;
    const int count =
        xkb_keymap_key_get_syms_by_level(xkb_state_get_keymap(state), keycode, layout, 0, &syms);
    return count == 1 ? syms[0] : XKB_KEY_NoSymbol;
}

// Brings the state's modifiers to those of the key event when they differ: a state fetched at
// the first key may be newer than keys still queued, and the event's own state is the truth
// for it. Locks stay locks; the layout stays as XKB's events left it.
void MatchModifiers(xkb_state* state, uint16_t xState) {
    const xkb_mod_mask_t mods = xState & 0xFF;
    if ((xkb_state_serialize_mods(state, XKB_STATE_MODS_EFFECTIVE) & 0xFF) == mods)
        return;
    const xkb_mod_mask_t locked = xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED) & mods;
    xkb_state_update_mask(state, mods & ~locked, 0, locked,
                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_DEPRESSED),
                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LATCHED),
                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LOCKED));
}

uint16_t VirtualKey(xkb_state* state, xkb_keycode_t keycode, bool numLock) {
    const xkb_keysym_t base = BaseKeysym(state, keycode);
    if (base < XKB_KEY_0 || base > XKB_KEY_9)
        if (const char* name = xkb_keymap_key_get_name(xkb_state_get_keymap(state), keycode))
            if (const uint16_t digit = NumberRowKey(name))
                return digit;
    return KeysymToVirtualKey(base, numLock);
}

std::string KeyText(xkb_state* state, xkb_keycode_t keycode) {
    char buffer[64];
    const int size = xkb_state_key_get_utf8(state, keycode, buffer, sizeof buffer);
    return size > 0 && size < int(sizeof buffer) ? std::string(buffer, size_t(size))
                                                 : std::string();
}

bool Printable(const std::string& text) {
    return !text.empty() && uint8_t(text[0]) >= 0x20 && uint8_t(text[0]) != 0x7F;
}

} // namespace

uint16_t XStateModifiers(uint16_t xState) {
    uint16_t bits = 0;
    if (xState & kShiftMask)
        bits |= kModShift;
    if (xState & kControlMask)
        bits |= kModCtrl;
    if (xState & kMod1Mask)
        bits |= kModAlt;
    return bits;
}

uint16_t KeyTranslator::OwnModifier(uint16_t mods, uint16_t key, xkb_keycode_t keycode,
                                    bool press) const {
    const uint16_t bit = ModifierBit(key);
    if (!bit)
        return mods;
    if (press)
        return mods | bit;
    for (size_t i = 0; i < m_held.size(); ++i)
        if (i != keycode && m_held[i].Key == key)
            return mods | bit;
    return mods & ~bit;
}

void KeyTranslator::Key(xkb_state* state, xkb_keycode_t keycode, uint16_t xState, bool press,
                        WindowId window, bool text, XkbComposer* composer,
                        std::deque<PlatformEvent>& out) {
    if (keycode >= m_held.size())
        return;
    Held& held = m_held[keycode];
    const uint16_t mods = XStateModifiers(xState);
    if (!press) {
        // As SDL: a release of a key it saw no press of (one held when the window got the
        // keyboard) reports nothing.
        if (!held.Key)
            return;
        const uint16_t key = std::exchange(held.Key, 0);
        out.push_back({.Kind = EventKind::KeyUp,
                       .Window = window,
                       .Key = key,
                       .Modifiers = OwnModifier(mods, key, keycode, false)});
        return;
    }
    std::string typed;
    if (text) {
        MatchModifiers(state, xState);
        const bool plain = !(mods & (kModCtrl | kModAlt));
        XkbComposer::Result composed = XkbComposer::Result::Pass;
        if (composer && plain)
            composed = composer->Feed(xkb_state_key_get_one_sym(state, keycode), typed);
        else if (composer)
            composer->Reset();
        if (composed == XkbComposer::Result::Pass && plain)
            typed = KeyText(state, keycode);
    }
    if (const uint16_t key = VirtualKey(state, keycode, xState & kNumLockMask)) {
        const bool repeat = held.Key != 0;
        held = {key, window};
        out.push_back({.Kind = EventKind::KeyDown,
                       .Window = window,
                       .Key = key,
                       .Modifiers = OwnModifier(mods, key, keycode, true),
                       .Repeat = repeat});
    }
    if (Printable(typed))
        out.push_back({.Kind = EventKind::TextInput, .Window = window, .Text = std::move(typed)});
}

void KeyTranslator::ReleaseAll(std::deque<PlatformEvent>& out) {
    uint16_t mods = 0;
    for (const Held& h : m_held)
        mods |= ModifierBit(h.Key);
    for (size_t keycode = 0; keycode < m_held.size(); ++keycode) {
        if (!m_held[keycode].Key)
            continue;
        const Held h = std::exchange(m_held[keycode], Held{});
        mods = OwnModifier(mods, h.Key, xkb_keycode_t(keycode), false);
        out.push_back(
            {.Kind = EventKind::KeyUp, .Window = h.Window, .Key = h.Key, .Modifiers = mods});
    }
}

void KeyTranslator::Forget(WindowId window) {
    for (Held& h : m_held)
        if (h.Window == window)
            h = {};
}

} // namespace kt
