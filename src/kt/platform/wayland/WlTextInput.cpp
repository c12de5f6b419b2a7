/*
 * Ties one Wayland text input object to the toolkit's idea of which control takes text. Start,
 * Stop and Forget change m_wanted, the compositor's enter and leave change m_entered, and Update
 * keeps the input enabled while both name the same window. In the other direction, CommitString
 * holds text back until Done turns it into a TextInput event for the entered window.
 */
#include "kt/platform/wayland/WlTextInput.h"

#include "kt/platform/wayland/WlClient.h"

#include "text-input-client.h"

namespace kt {

WlTextInput::WlTextInput(zwp_text_input_manager_v3* manager, wl_seat* seat, WlInput input)
    : m_input(zwp_text_input_manager_v3_get_text_input(manager, seat)), m_events(std::move(input)) {
    // Static because libwayland keeps the pointer, not a copy.
    static const zwp_text_input_v3_listener listener = {
        Enter, Leave, Preedit, CommitString, DeleteSurrounding, Done};
    zwp_text_input_v3_add_listener(m_input, &listener, this);
}

WlTextInput::~WlTextInput() {
    zwp_text_input_v3_destroy(m_input);
}

void WlTextInput::Start(WindowId window) {
    m_wanted = window;
    Update();
}

void WlTextInput::Stop(WindowId window) {
    // A late stop must not cancel a newer start: after Start(1), Start(2), Stop(1), window 2 still
    // takes text.
    if (m_wanted != window)
        return;
    m_wanted = kNoWindow;
    Update();
}

void WlTextInput::SetCaret(WindowId window, const PlatformRect& caret) {
    // Remembered even when it can't be sent yet, so that Update can send it on enabling.
    m_caretWindow = window;
    m_caret = caret;
    if (m_enabled && window == m_entered && caret != m_sentCaret) {
        SendCaret();
        zwp_text_input_v3_commit(m_input);
    }
}

void WlTextInput::Forget(WindowId window) {
    if (m_wanted == window)
        m_wanted = kNoWindow;
    if (m_caretWindow == window)
        m_caretWindow = kNoWindow;
    // m_entered stays as it is until the compositor's leave; with m_wanted cleared, Update
    // disables the input.
    if (m_entered == window)
        Update();
}

void WlTextInput::SendCaret() {
    zwp_text_input_v3_set_cursor_rectangle(m_input, m_caret.X, m_caret.Y, m_caret.W, m_caret.H);
    m_sentCaret = m_caret;
}

void WlTextInput::Update() {
    const bool wanted = m_entered != kNoWindow && m_entered == m_wanted;
    if (wanted == m_enabled)
        return;
    m_enabled = wanted;
    if (wanted) {
        // Enabling starts from nothing: what the method may know is told again with it.
        zwp_text_input_v3_enable(m_input);
        zwp_text_input_v3_set_content_type(m_input, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                           ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
        if (m_caretWindow == m_entered)
            SendCaret();
    } else {
        zwp_text_input_v3_disable(m_input);
    }
    // The requests above are pending until this commit, so enable, content type and caret take
    // effect together.
    zwp_text_input_v3_commit(m_input);
}

void WlTextInput::Enter(void* data, zwp_text_input_v3*, wl_surface* surface) {
    auto* t = static_cast<WlTextInput*>(data);
    t->m_entered = surface ? t->m_events.WindowOf(surface) : kNoWindow;
    t->m_enabled = false; // the compositor keeps nothing of before
    t->m_commit.clear();
    t->Update();
}

void WlTextInput::Leave(void* data, zwp_text_input_v3*, wl_surface*) {
    auto* t = static_cast<WlTextInput*>(data);
    // The compositor ignores our requests until the next enter; it has disabled us.
    t->m_entered = kNoWindow;
    t->m_enabled = false;
    t->m_commit.clear();
}

void WlTextInput::Preedit(void*, zwp_text_input_v3*, const char*, int32_t, int32_t) {}

void WlTextInput::CommitString(void* data, zwp_text_input_v3*, const char* text) {
    // Held until Done, where the protocol applies the group of events; null counts as empty.
    static_cast<WlTextInput*>(data)->m_commit = text ? text : "";
}

// We tell no surrounding text, so a method has nothing to delete around the caret.
void WlTextInput::DeleteSurrounding(void*, zwp_text_input_v3*, uint32_t, uint32_t) {}

void WlTextInput::Done(void* data, zwp_text_input_v3*, uint32_t) {
    auto* t = static_cast<WlTextInput*>(data);
    // Taken out before the checks, so text that comes while disabled is dropped and can't turn up
    // in a later Done.
    std::string text = std::move(t->m_commit);
    t->m_commit.clear();
    // Typed text, as the keyboard types it: no control characters.
    if (t->m_enabled && !text.empty() && uint8_t(text[0]) >= 0x20 && uint8_t(text[0]) != 0x7F)
        t->m_events.Events.push_back(
            {.Kind = EventKind::TextInput, .Window = t->m_entered, .Text = std::move(text)});
}

} // namespace kt
