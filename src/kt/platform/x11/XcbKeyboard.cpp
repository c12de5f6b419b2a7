#include "kt/platform/x11/XcbKeyboard.h"

#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XimClient.h"
#include "kt/platform/x11/XkbComposer.h"
#include "kt/platform/x11/XkbKeyboardState.h"

#include <algorithm>
#include <cstdint>

namespace kt {

XcbKeyboard::XcbKeyboard(XcbConnection& connection, std::deque<PlatformEvent>& events)
    : m_connection(connection), m_events(events),
      m_keyboard(std::make_unique<XkbKeyboardState>(connection.Get())) {}

XcbKeyboard::~XcbKeyboard() = default;

bool XcbKeyboard::Filter(const xcb_generic_event_t& e) {
    if (m_keyboard->HandleEvent(e))
        return true;
    return m_xim && m_xim->Filter(e);
}

void XcbKeyboard::Key(const xcb_key_press_event_t& e, bool press, WindowId window) {
    if (m_xim && e.event == m_textWindow && !m_xim->Ready(e.event)) {
        ForgetInputMethodKeys(); // it went away with them
    } else if (m_xim && e.event == m_textWindow) {
        if (m_xim->Forward(e)) {
            if (press && m_pressesOut[e.detail] < UINT8_MAX)
                ++m_pressesOut[e.detail];
            m_connection.Flush();
            return;
        }
        if (!press && m_pressesOut[e.detail]) {
            m_releasesWaiting.push_back(e);
            return;
        }
    }
    Translate(e, press, window, true);
}

void XcbKeyboard::Translate(const xcb_key_press_event_t& e, bool press, WindowId window,
                            bool compose) {
    xkb_state* state = m_keyboard->State();
    if (!state)
        return;
    const bool text = e.event == m_textWindow;
    m_translator.Key(state, e.detail, e.state, press, window, text,
                     compose ? m_composer.get() : nullptr, m_events);
}

// A key the input method did not use: it types as it would without one, but composes nothing
// (the input method had its chance).
void XcbKeyboard::KeyReturned(const xcb_key_press_event_t& e) {
    const WindowId id = IdOf(e.event);
    if (!id)
        return;
    const bool press = (e.response_type & 0x7f) == XCB_KEY_PRESS;
    Translate(e, press, id, false);
    if (!press || !m_pressesOut[e.detail])
        return;
    --m_pressesOut[e.detail];
    auto waiting = std::find_if(m_releasesWaiting.begin(), m_releasesWaiting.end(),
                                [&](const auto& r) { return r.detail == e.detail; });
    if (waiting != m_releasesWaiting.end()) {
        const xcb_key_press_event_t release = *waiting;
        m_releasesWaiting.erase(waiting);
        Translate(release, false, id, false);
    }
}

// The keys the input method kept are its own; their releases report nothing.
void XcbKeyboard::ForgetInputMethodKeys() {
    m_pressesOut.fill(0);
    m_releasesWaiting.clear();
}

void XcbKeyboard::Committed(xcb_window_t window, std::string text) {
    const WindowId id = IdOf(window);
    if (id && !text.empty() && uint8_t(text[0]) >= 0x20 && uint8_t(text[0]) != 0x7F)
        m_events.push_back({.Kind = EventKind::TextInput, .Window = id, .Text = std::move(text)});
}

WindowId XcbKeyboard::IdOf(xcb_window_t window) const {
    auto it = std::find_if(m_ids.begin(), m_ids.end(),
                           [&](const auto& entry) { return entry.first == window; });
    return it == m_ids.end() ? kNoWindow : it->second;
}

void XcbKeyboard::StartTextInput(xcb_window_t window, WindowId id) {
    if (m_textWindow != XCB_NONE && m_textWindow != window)
        StopTextInput(m_textWindow);
    if (!IdOf(window))
        m_ids.emplace_back(window, id);
    m_textWindow = window;
    if (!m_composer)
        if (xkb_context* context = m_keyboard->Context())
            m_composer = XkbComposer::FromLocale(context);
    if (!m_ximTried) {
        m_ximTried = true;
        m_xim = XimClient::Open(
            m_connection,
            {.Returned = [this](const xcb_key_press_event_t& e) { KeyReturned(e); },
             .Committed = [this](xcb_window_t w,
                                 std::string text) { Committed(w, std::move(text)); }});
    }
    if (m_xim) {
        m_xim->Focus(window);
        m_connection.Flush();
    }
}

void XcbKeyboard::StopTextInput(xcb_window_t window) {
    if (window != m_textWindow)
        return;
    m_textWindow = XCB_NONE;
    if (m_composer)
        m_composer->Reset();
    ForgetInputMethodKeys();
    if (m_xim) {
        m_xim->Unfocus(window);
        m_connection.Flush();
    }
}

void XcbKeyboard::FocusChanged(xcb_window_t window, bool in) {
    if (!in) {
        m_translator.ReleaseAll(m_events);
        if (m_composer)
            m_composer->Reset();
        ForgetInputMethodKeys();
    }
    if (!m_xim || window != m_textWindow)
        return;
    if (in)
        m_xim->Focus(window);
    else
        m_xim->Unfocus(window);
    m_connection.Flush();
}

void XcbKeyboard::WindowDestroyed(xcb_window_t window, WindowId id) {
    if (window == m_textWindow)
        m_textWindow = XCB_NONE;
    if (m_xim)
        m_xim->WindowDestroyed(window);
    std::erase_if(m_ids, [&](const auto& entry) { return entry.first == window; });
    m_translator.Forget(id);
}

} // namespace kt
