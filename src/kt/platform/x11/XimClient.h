#pragma once
// A connection to an X input method server (XIM) through xcb-imdkit. It never waits for the
// server: every answer is a message that the event loop brings back, so a server that never
// answers costs nothing. Keys go to the input method only once it has given the window an
// input context, and stay with the caller before that and after the server went away.
#include <xcb-imdkit/imclient.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kt {

class XcbConnection;

class XimClient {
public:
    struct Handlers {
        std::function<void(const xcb_key_press_event_t&)> Returned; // a key the method left
        std::function<void(xcb_window_t, std::string)> Committed;   // UTF-8 text it made
    };
    // Starts connecting when a server can exist: XMODIFIERS names one ("@im=NAME", not
    // "none"), or the root window announces one (XIM_SERVERS). Null otherwise.
    static std::unique_ptr<XimClient> Open(XcbConnection& connection, Handlers handlers);
    ~XimClient();
    XimClient(const XimClient&) = delete;
    XimClient& operator=(const XimClient&) = delete;

    // The server's messages to this client; true when `e` was one.
    bool Filter(const xcb_generic_event_t& e);
    // Text input on `window` (an input context is made for it when the server is there), or
    // no more.
    void Focus(xcb_window_t window);
    void Unfocus(xcb_window_t window);
    // Hands the key to the input method: false when it has no context for the key's window
    // or does not take that kind of key, and the caller keeps it.
    bool Forward(const xcb_key_press_event_t& e);
    // It has a context for the window: the keys Forward takes come back or are used.
    bool Ready(xcb_window_t window);
    void WindowDestroyed(xcb_window_t window);

private:
    XimClient(xcb_connection_t* connection, xcb_xim_t* im, Handlers handlers);
    struct Context {
        xcb_window_t Window = XCB_NONE;
        xcb_xic_t Ic = 0;         // 0 while asked for
        uint32_t Style = 0;       // XIM input style asked for
        uint32_t ForwardMask = 0; // the kinds of key it takes
    };
    Context* Find(xcb_window_t window);
    Context* FindIc(xcb_xic_t ic);
    void CreateContext(xcb_window_t window, uint32_t style);
    void PlaceSpot(const Context& context);
    void FocusContext(const Context& context);

    static void Opened(xcb_xim_t* im, void* self);
    static void Created(xcb_xim_t* im, xcb_xic_t ic, void* self);
    static void SetEventMask(xcb_xim_t* im, xcb_xic_t ic, uint32_t forwardMask, uint32_t syncMask,
                             void* self);
    static void ForwardBack(xcb_xim_t* im, xcb_xic_t ic, xcb_key_press_event_t* e, void* self);
    static void Commit(xcb_xim_t* im, xcb_xic_t ic, uint32_t flag, char* text, uint32_t length,
                       uint32_t* keysyms, size_t keysymCount, void* self);
    static void Disconnected(xcb_xim_t* im, void* self);

    xcb_connection_t* m_connection;
    xcb_xim_t* m_im;
    Handlers m_handlers;
    bool m_open = false;              // the server accepted us; contexts can be made
    xcb_window_t m_focus = XCB_NONE;  // the window with text input on
    std::vector<Context> m_contexts;  // one a window, made in turn
    xcb_window_t m_asking = XCB_NONE; // the window whose context is being made
    // What the server asked of every context before it named one: presses, as Xlib assumes.
    uint32_t m_defaultMask = XCB_EVENT_MASK_KEY_PRESS;
};

} // namespace kt
