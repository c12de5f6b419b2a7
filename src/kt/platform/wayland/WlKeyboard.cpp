/*
 * Turns the events of a seat's keyboard into key and focus events on the platform's queue. A
 * keymap is only kept as a file descriptor when it arrives, and is compiled once a key, or a
 * modifier mask that needs it, has to be read; the modifier masks are stored meanwhile and put
 * into the new state. Enter sets the focused window, without which Translate drops keys. Both real
 * presses and the repeats made by RepeatDue go through Translate.
 */
#include "kt/platform/wayland/WlKeyboard.h"

#include "kt/platform/xkb/XkbApi.h"
#include "kt/platform/xkb/XkbComposer.h"

#include "kt/platform/wayland/WlClient.h"

#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace kt {

// The listener is static because libwayland keeps the pointer to it, not a copy. It keeps `this`
// as well, so the object has to stay at its address while the keyboard lives.
WlKeyboard::WlKeyboard(wl_seat* seat, WlInput input)
    : m_keyboard(wl_seat_get_keyboard(seat)), m_input(std::move(input)) {
    static const wl_keyboard_listener listener = {Keymap,           Enter,     Leave, Key,
                                                  ModifiersChanged, RepeatInfo};
    wl_keyboard_add_listener(m_keyboard, &listener, this);
}

WlKeyboard::~WlKeyboard() {
    if (m_keymapFd >= 0)
        close(m_keymapFd);
    // The composer was made from m_context, so it goes before the context does.
    m_composer.reset();
    if (m_state)
        xkb_state_unref(m_state);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_context)
        xkb_context_unref(m_context);
    // Older versions of the interface have no release request; there only the client's own proxy
    // is destroyed.
    if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(m_keyboard);
    else
        wl_keyboard_destroy(m_keyboard);
}

// The descriptor is ours from here on: it is either closed or stored until KeymapReady takes it. A
// format we can't read leaves the keymap in use as it was.
void WlKeyboard::Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* k = static_cast<WlKeyboard*>(data);
    if (k->m_keymapFd >= 0)
        close(k->m_keymapFd); // never read: this one replaces it
    k->m_keymapFd = -1;
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
        close(fd);
        return;
    }
    k->m_keymapFd = fd;
    k->m_keymapSize = size;
}

// True when there is a state to read keys with, be it the new keymap's or the old one's. The
// waiting descriptor is used up at the first try, so a keymap that fails isn't tried again at
// every key.
bool WlKeyboard::KeymapReady() {
    if (m_keymapFd < 0)
        return m_state != nullptr;
    const int fd = std::exchange(m_keymapFd, -1);
    // The protocol asks for a private mapping from version 7 on; a shared one may fail.
    void* map = mmap(nullptr, m_keymapSize, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED)
        return m_state != nullptr;
    if (!m_context)
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap =
        m_context
            ? xkb_keymap_new_from_string(m_context, static_cast<const char*>(map),
                                         XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
            : nullptr;
    munmap(map, m_keymapSize);
    if (!keymap)
        return m_state != nullptr; // keys stay as the old keymap read them
    // Made before the old pair is let go, so that a failure here leaves the old keymap and state
    // whole.
    xkb_state* state = xkb_state_new(keymap);
    if (!state) {
        xkb_keymap_unref(keymap);
        return m_state != nullptr;
    }
    if (m_state)
        xkb_state_unref(m_state);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = state;
    // A new state starts with no modifiers. The stored masks bring in a Shift held or a Caps Lock
    // set before the keymap was compiled; the group goes in as the locked layout.
    xkb_state_update_mask(m_state, m_mods[0], m_mods[1], m_mods[2], 0, 0, m_mods[3]);
    return true;
}

void WlKeyboard::Enter(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
    auto* k = static_cast<WlKeyboard*>(data);
    k->m_input.Serial = serial;
    // Keys already down when the keyboard came report nothing, as on the other platforms.
    k->m_focus = surface ? k->m_input.WindowOf(surface) : kNoWindow;
    if (k->m_focus == kNoWindow)
        return;
    // A compositor that switches between keyboards (sway, to a virtual one) leaves and enters
    // again at once: the window kept the keyboard.
    auto& events = k->m_input.Events;
    // Only a FocusLost still at the very back can be taken back. If it was already fetched, or
    // another event followed it, the window is told of the gain.
    if (!events.empty() && events.back().Kind == EventKind::FocusLost &&
        events.back().Window == k->m_focus)
        events.pop_back();
    else
        events.push_back({.Kind = EventKind::FocusGained, .Window = k->m_focus});
}

// What the translator queues for the held keys comes ahead of FocusLost, which goes in last: Enter
// looks for it at the back of the queue.
void WlKeyboard::Leave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    auto* k = static_cast<WlKeyboard*>(data);
    k->m_translator.ReleaseAll(k->m_input.Events);
    k->m_repeatKey = 0;
    k->m_nextRepeat = kNoDeadline;
    if (k->m_composer)
        k->m_composer->Reset();
    if (k->m_focus != kNoWindow)
        k->m_input.Events.push_back({.Kind = EventKind::FocusLost, .Window = k->m_focus});
    k->m_focus = kNoWindow;
}

uint16_t WlKeyboard::CoreState() const {
    return m_state ? uint16_t(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_EFFECTIVE) & 0xFF)
                   : 0;
}

uint16_t WlKeyboard::Modifiers() {
    // Without virtual modifiers in the mask, the effective real ones are the mask's own (the
    // first eight of every XKB keymap): a click reads no keymap for them.
    if (m_keymapFd >= 0 || !m_state) {
        // Shift alone is mask 0x1 and is answered at once. A mask such as 0x10001 has a bit above
        // the first eight, so the keymap is compiled to resolve it; should that fail, the low
        // eight bits have to do.
        const uint32_t mask = m_mods[0] | m_mods[1] | m_mods[2];
        if (!(mask & ~0xFFu) || !KeymapReady())
            return XStateModifiers(uint16_t(mask & 0xFF));
    }
    return XStateModifiers(CoreState());
}

// KeymapReady runs first because it also makes the context that the composer is built from. The
// composer is passed on only while the focused window takes text.
void WlKeyboard::Translate(uint32_t keycode, bool press) {
    if (m_focus == kNoWindow || !KeymapReady())
        return;
    const bool text = m_textWindow == m_focus;
    if (text && !m_composer && m_context) // the first key typed as text
        m_composer = XkbComposer::FromLocale(m_context);
    m_translator.Key(m_state, keycode, CoreState(), press, m_focus, text,
                     text ? m_composer.get() : nullptr, m_input.Events);
}

void WlKeyboard::Key(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key,
                     uint32_t state) {
    auto* k = static_cast<WlKeyboard*>(data);
    k->m_input.Serial = serial;
    // KEY_A, 30 in evdev, is keycode 38 in XKB.
    const uint32_t keycode = key + 8; // evdev to XKB
    const bool press = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    k->Translate(keycode, press);
    // Checked after Translate, which may have just compiled m_keymap. The newest repeating key
    // takes over the repeat; pressing one that doesn't repeat, or letting go of an older one,
    // leaves it running.
    if (press && k->m_keymap && k->m_rate > 0 && xkb_keymap_key_repeats(k->m_keymap, keycode)) {
        k->m_repeatKey = keycode;
        k->m_nextRepeat = Clock::now() + std::chrono::milliseconds(k->m_delayMs);
    } else if (!press && keycode == k->m_repeatKey) {
        k->m_repeatKey = 0;
        k->m_nextRepeat = kNoDeadline;
    }
}

void WlKeyboard::RepeatDue(TimePoint now) {
    if (!m_repeatKey || now < m_nextRepeat)
        return;
    Translate(m_repeatKey, true); // a press of a held key: a repeat
    // Counted from the time it was due, not from now, so small delays don't slow the rate: 25 a
    // second is a step of 40000 microseconds. m_rate isn't zero here, as RepeatInfo drops the held
    // key when it sets it to zero.
    m_nextRepeat += std::chrono::microseconds(1000000 / m_rate);
    if (m_nextRepeat < now) // the loop was busy: no burst of repeats to catch up
        m_nextRepeat = now + std::chrono::microseconds(1000000 / m_rate);
}

void WlKeyboard::ModifiersChanged(void* data, wl_keyboard*, uint32_t, uint32_t depressed,
                                  uint32_t latched, uint32_t locked, uint32_t group) {
    auto* k = static_cast<WlKeyboard*>(data);
    k->m_mods[0] = depressed;
    k->m_mods[1] = latched;
    k->m_mods[2] = locked;
    k->m_mods[3] = group;
    // Told for the newest keymap: one not read yet takes them when it is.
    if (k->m_state && k->m_keymapFd < 0)
        xkb_state_update_mask(k->m_state, depressed, latched, locked, 0, 0, group);
}

void WlKeyboard::RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    auto* k = static_cast<WlKeyboard*>(data);
    // Capped at 1000 a second, which keeps the step at a millisecond or more. Zero turns repeating
    // off, for a key held now as well.
    k->m_rate = rate > 0 ? std::min(int(rate), 1000) : 0;
    k->m_delayMs = std::max(0, int(delay));
    if (!k->m_rate) {
        k->m_repeatKey = 0;
        k->m_nextRepeat = kNoDeadline;
    }
}

void WlKeyboard::StartTextInput(WindowId window) {
    m_textWindow = window;
}

// A stop from a window that no longer has the text input is ignored, so it can't end the one
// another window has since started.
void WlKeyboard::StopTextInput(WindowId window) {
    if (m_textWindow != window)
        return;
    m_textWindow = kNoWindow;
    if (m_composer)
        m_composer->Reset();
}

// With the focus cleared, a Leave that comes later queues no FocusLost for this window, and a key
// still held stops repeating.
void WlKeyboard::Forget(WindowId window) {
    m_translator.Forget(window);
    if (m_focus == window) {
        m_focus = kNoWindow;
        m_repeatKey = 0;
        m_nextRepeat = kNoDeadline;
    }
    if (m_textWindow == window)
        m_textWindow = kNoWindow;
}

} // namespace kt
