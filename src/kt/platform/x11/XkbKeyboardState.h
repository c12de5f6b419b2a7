#pragma once
// The core keyboard's keymap and state as xkbcommon holds them: fetched from the server on
// first need (the first key, never at start-up), kept in step with its XKB events, fetched
// again after the server's keymap changed (a layout switch, xmodmap, xdotool's spare keys).
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace kt {

class XkbKeyboardState {
public:
    explicit XkbKeyboardState(xcb_connection_t* connection);
    ~XkbKeyboardState();
    XkbKeyboardState(const XkbKeyboardState&) = delete;
    XkbKeyboardState& operator=(const XkbKeyboardState&) = delete;

    // Fetches what is missing or out of date; null only when not even a default keymap can be
    // had. A server without XKB gets xkbcommon's default layout, its state from the events.
    xkb_state* State();
    xkb_context* Context(); // made on first use; null when xkbcommon cannot make one

    // XKB's events and the core MappingNotify; true when `e` was one of them.
    bool HandleEvent(const xcb_generic_event_t& e);

private:
    void Setup();
    void Fetch();

    xcb_connection_t* m_connection;
    bool m_setUp = false;
    bool m_stale = true;     // the server's keymap changed since the last fetch
    uint8_t m_eventBase = 0; // XKB's event code; 0 without XKB
    int32_t m_deviceId = -1; // the core keyboard
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
};

} // namespace kt
