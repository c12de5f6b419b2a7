#pragma once
// The seat's keyboard: the keymap the compositor hands over (kept as it came, and read with
// xkbcommon, loaded then, when a key first needs it: reading one costs milliseconds and
// megabytes that a start-up does without), key events to KeyDown and KeyUp with the virtual keys of
// the other platforms, text while a control takes it (with the locale's compose sequences), and the
// repeat of a held key on our own clock at the compositor's rate and delay.
#include "kt/platform/Platform.h"
#include "kt/platform/wayland/WlInput.h"
#include "kt/platform/xkb/KeyTranslator.h"

#include <cstdint>
#include <memory>

struct wl_array;
struct wl_keyboard;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace kt {

class XkbComposer;

class WlKeyboard {
public:
    WlKeyboard(wl_seat* seat, WlInput input);
    ~WlKeyboard();
    WlKeyboard(const WlKeyboard&) = delete;
    WlKeyboard& operator=(const WlKeyboard&) = delete;

    WindowId Focus() const { return m_focus; } // the window with the keyboard, if ours
    // kModShift, kModCtrl and kModAlt held now.
    uint16_t Modifiers();

    void StartTextInput(WindowId window);
    void StopTextInput(WindowId window);
    void Forget(WindowId window);

    // When the held key repeats next; kNoDeadline when none does.
    TimePoint NextRepeat() const { return m_nextRepeat; }
    // Repeats the held key if its time has come.
    void RepeatDue(TimePoint now);

private:
    static void Keymap(void* data, wl_keyboard* k, uint32_t format, int32_t fd, uint32_t size);
    static void Enter(void* data, wl_keyboard* k, uint32_t serial, wl_surface* surface,
                      wl_array* keys);
    static void Leave(void* data, wl_keyboard* k, uint32_t serial, wl_surface* surface);
    static void Key(void* data, wl_keyboard* k, uint32_t serial, uint32_t time, uint32_t key,
                    uint32_t state);
    static void ModifiersChanged(void* data, wl_keyboard* k, uint32_t serial, uint32_t depressed,
                                 uint32_t latched, uint32_t locked, uint32_t group);
    static void RepeatInfo(void* data, wl_keyboard* k, int32_t rate, int32_t delay);
    void Translate(uint32_t keycode, bool press);
    uint16_t CoreState() const;
    // Reads the keymap that came last, if it is not read yet; false while there is none.
    bool KeymapReady();

    wl_keyboard* m_keyboard = nullptr;
    WlInput m_input;
    KeyTranslator m_translator;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    int m_keymapFd = -1; // a keymap not read yet, of m_keymapSize bytes
    uint32_t m_keymapSize = 0;
    // The modifiers as last told (depressed, latched, locked, group), for a keymap read later.
    uint32_t m_mods[4] = {};
    std::unique_ptr<XkbComposer> m_composer; // made at the first key typed as text
    WindowId m_focus = kNoWindow;
    WindowId m_textWindow = kNoWindow;
    int m_rate = 25; // repeats a second; 0: keys do not repeat
    int m_delayMs = 600;
    uint32_t m_repeatKey = 0; // the XKB key code that repeats, 0 for none
    TimePoint m_nextRepeat = kNoDeadline;
};

} // namespace kt
