#pragma once
// The keyboard of the X11 platform: key events to KeyDown and KeyUp with the virtual keys,
// modifiers and Repeat of the SDL platform, and text input (the locale's compose sequences and
// dead keys, or an X input method when a server runs). Nothing of it talks to the server
// before the first key, or before text input first starts.
//
// The platform hands it every event first (Filter), then each key event of its windows (Key).
// What comes later, on its own (text an input method commits, keys it gives back, the releases
// when the keyboard goes to another program), it appends to the platform's event queue.
#include "kt/platform/Platform.h"
#include "kt/platform/xkb/KeyTranslator.h"

#include <xcb/xcb.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace kt {

class XcbConnection;
class XimClient;
class XkbComposer;
class XkbKeyboardState;

class XcbKeyboard {
public:
    // `events` is the platform's queue, which outlives this.
    XcbKeyboard(XcbConnection& connection, std::deque<PlatformEvent>& events);
    ~XcbKeyboard();
    XcbKeyboard(const XcbKeyboard&) = delete;
    XcbKeyboard& operator=(const XcbKeyboard&) = delete;

    // XKB's events and the input method's messages: true when `e` was one and is used up.
    bool Filter(const xcb_generic_event_t& e);
    // A KeyPress or KeyRelease of `window`: its events go to the queue (or to the input
    // method, which answers later).
    void Key(const xcb_key_press_event_t& e, bool press, WindowId window);
    // kModShift, kModCtrl and kModAlt of an X event's state, for mouse events too.
    uint16_t Modifiers(uint16_t xState) const { return XStateModifiers(xState); }

    // The focused control of `window` takes text, or no longer does.
    void StartTextInput(xcb_window_t window);
    void StopTextInput(xcb_window_t window);
    // The window got or lost the keyboard (FocusIn and FocusOut that the platform reports).
    void FocusChanged(xcb_window_t window, bool in);
    // Before the window is destroyed.
    void WindowDestroyed(xcb_window_t window);

private:
    void Translate(const xcb_key_press_event_t& e, bool press, WindowId window, bool compose);
    void ForgetInputMethodKeys();
    void KeyReturned(const xcb_key_press_event_t& e);
    void Committed(xcb_window_t window, std::string text);
    bool TookText(xcb_window_t window) const;

    XcbConnection& m_connection;
    std::deque<PlatformEvent>& m_events;
    std::unique_ptr<XkbKeyboardState> m_keyboard;
    KeyTranslator m_translator;
    std::unique_ptr<XkbComposer> m_composer; // made when text input first starts
    std::unique_ptr<XimClient> m_xim;        // tried when text input first starts
    bool m_ximTried = false;
    xcb_window_t m_textWindow = XCB_NONE; // the window whose control takes text, if any
    // Windows that took text (the platform's ids are the X windows): the input method's answers
    // count for these only.
    std::vector<xcb_window_t> m_tookText;
    // An input method that takes presses only answers a press after its release has come from
    // the server: such a release waits for its press, so that the two keep their order.
    std::array<uint8_t, 256> m_pressesOut{}; // by key code: presses the method has not answered
    std::vector<xcb_key_press_event_t> m_releasesWaiting;
};

} // namespace kt
