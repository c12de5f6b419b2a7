#pragma once
// Text from an input method through zwp_text_input_v3, where the compositor offers it: enabled
// while a control of the window with the keyboard takes text, told where that control's caret
// is, and what the method commits delivered as typed text, as XIM's commits are on X11. What
// the method is still composing (preedit) is not shown: the toolkit has no place to draw it, so
// a method shows it in its own window or not at all. The object is made at start, before any
// window has the keyboard: a compositor such as sway tells a text input made later nothing
// until the keyboard moves.
#include "kt/platform/Platform.h"
#include "kt/platform/wayland/WlInput.h"

#include <cstdint>
#include <string>

struct wl_seat;
struct wl_surface;
struct zwp_text_input_manager_v3;
struct zwp_text_input_v3;

namespace kt {

class WlTextInput {
public:
    WlTextInput(zwp_text_input_manager_v3* manager, wl_seat* seat, WlInput input);
    ~WlTextInput();
    WlTextInput(const WlTextInput&) = delete;
    WlTextInput& operator=(const WlTextInput&) = delete;

    // A control of `window` takes text, or no more.
    void Start(WindowId window);
    void Stop(WindowId window);
    // Its caret, in logical pixels of the window's surface.
    void SetCaret(WindowId window, const PlatformRect& caret);
    void Forget(WindowId window);

private:
    static void Enter(void* data, zwp_text_input_v3* input, wl_surface* surface);
    static void Leave(void* data, zwp_text_input_v3* input, wl_surface* surface);
    static void Preedit(void* data, zwp_text_input_v3* input, const char* text, int32_t begin,
                        int32_t end);
    static void CommitString(void* data, zwp_text_input_v3* input, const char* text);
    static void DeleteSurrounding(void* data, zwp_text_input_v3* input, uint32_t before,
                                  uint32_t after);
    static void Done(void* data, zwp_text_input_v3* input, uint32_t serial);
    // Enables or disables as the focus and the wanted window say, in one commit.
    void Update();
    void SendCaret();

    zwp_text_input_v3* m_input = nullptr;
    WlInput m_events;
    WindowId m_entered = kNoWindow; // the window the text input's focus is on
    WindowId m_wanted = kNoWindow;  // the window whose control takes text
    bool m_enabled = false;         // as last committed
    WindowId m_caretWindow = kNoWindow;
    PlatformRect m_caret{};
    PlatformRect m_sentCaret{-1, -1, -1, -1};
    std::string m_commit; // of the events since the last done
};

} // namespace kt
