#include "kt/platform/x11/XcbKeyboard.h"

#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XimClient.h"
#include "kt/platform/x11/XkbKeyboardState.h"
#include "kt/platform/xkb/XkbComposer.h"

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
    if (!TookText(e.event))
        return;
    const bool press = (e.response_type & 0x7f) == XCB_KEY_PRESS;
    Translate(e, press, e.event, false);
    if (!press || !m_pressesOut[e.detail])
        return;
    --m_pressesOut[e.detail];
    auto waiting = std::find_if(m_releasesWaiting.begin(), m_releasesWaiting.end(),
                                [&](const auto& r) { return r.detail == e.detail; });
    if (waiting != m_releasesWaiting.end()) {
        const xcb_key_press_event_t release = *waiting;
        m_releasesWaiting.erase(waiting);
        Translate(release, false, e.event, false);
    }
}

// The keys the input method kept are its own; their releases report nothing.
void XcbKeyboard::ForgetInputMethodKeys() {
    m_pressesOut.fill(0);
    m_releasesWaiting.clear();
}

void XcbKeyboard::Committed(xcb_window_t window, std::string text) {
    if (TookText(window) && !text.empty() && uint8_t(text[0]) >= 0x20 && uint8_t(text[0]) != 0x7F)
        m_events.push_back(
            {.Kind = EventKind::TextInput, .Window = window, .Text = std::move(text)});
}

bool XcbKeyboard::TookText(xcb_window_t window) const {
    return std::find(m_tookText.begin(), m_tookText.end(), window) != m_tookText.end();
}

void XcbKeyboard::StartTextInput(xcb_window_t window) {
    if (m_textWindow != XCB_NONE && m_textWindow != window)
        StopTextInput(m_textWindow);
    if (!TookText(window))
        m_tookText.push_back(window);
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

void XcbKeyboard::WindowDestroyed(xcb_window_t window) {
    if (window == m_textWindow)
        m_textWindow = XCB_NONE;
    if (m_xim)
        m_xim->WindowDestroyed(window);
    std::erase(m_tookText, window);
    m_translator.Forget(window);
}

} // namespace kt
