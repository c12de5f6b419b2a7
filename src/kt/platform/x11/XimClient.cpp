/*
 * Connects to an X input method server, keeps an input context for windows that take text, hands
 * keys over and passes committed text back. Open starts the connection, and the server's answers
 * reach the static callbacks as the event loop gives events to Filter. Contexts are made one at a
 * time: CreateContext notes the window in m_asking, and Created clears it, stores the context and
 * turns to the focused window if that still has none. m_focus is recorded even without a
 * connection, so Opened can catch up on an earlier Focus. Disconnected drops the contexts but
 * leaves m_focus for the next Opened.
 */
#include "kt/platform/x11/XimClient.h"

#include "kt/platform/x11/LateApi.h"
#include "kt/platform/x11/XcbConnection.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace kt {

namespace {

// Over-the-spot editing where the server offers it; the root-window style every server has.
constexpr uint32_t kSpotStyle = XCB_IM_PreeditPosition | XCB_IM_StatusNothing;
constexpr uint32_t kPlainStyle = XCB_IM_PreeditNothing | XCB_IM_StatusNothing;

// The NAME of "@im=NAME" in XMODIFIERS.
std::optional<std::string> NamedServer(const char* modifiers) {
    if (!modifiers)
        return std::nullopt;
    const std::string_view text(modifiers);
    const size_t at = text.find("@im=");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(at + 4);
    // Ends at the next '@' or at the end of the text: "@im=foo@im=bar" gives "foo". "@im=" gives
    // an empty string, which Open tells apart from no entry at all.
    return std::string(rest.substr(0, rest.find('@')));
}

bool ServerAnnounced(XcbConnection& connection) {
    xcb_connection_t* c = connection.Get();
    const xcb_atom_t servers = connection.Atom("XIM_SERVERS");
    // Waits for the X server, not for an input method. A failed request and an absent or empty
    // property all count as no announcement.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, connection.Screen()->root, servers, XCB_ATOM_ATOM, 0, 64),
        nullptr));
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

int ScreenNumber(XcbConnection& connection) {
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection.Get())); it.rem;
         xcb_screen_next(&it), ++number)
        if (it.data->root == connection.Screen()->root)
            return number;
    // Reached only if no screen has this root; the first screen is then assumed.
    return 0;
}

XimClient* Self(void* p) {
    return static_cast<XimClient*>(p);
}

// For requests whose answer changes nothing here.
void Ignore(xcb_xim_t*, xcb_xic_t, void*) {}

} // namespace

std::unique_ptr<XimClient> XimClient::Open(XcbConnection& connection, Handlers handlers) {
    const char* modifiers = std::getenv("XMODIFIERS");
    const std::optional<std::string> named = NamedServer(modifiers);
    // A name in XMODIFIERS decides alone: "@im=none" and "@im=" give null even if the root
    // announces a server, and any other name goes ahead without one announced. The root is asked
    // only when no name is given.
    if (named ? named->empty() || *named == "none" : !ServerAnnounced(connection))
        return nullptr;
    static const bool compoundText = [] { // the tables for servers that commit no UTF-8
        xcb_compound_text_init();
        return true;
    }();
    (void)compoundText;
    xcb_xim_t* im =
        xcb_xim_create(connection.Get(), ScreenNumber(connection), named ? modifiers : nullptr);
    if (!im)
        return nullptr;
    // From here the client owns `im`. Its address is handed to the library as callback data, so
    // the object must stay where it is; hence the heap and the deleted copies.
    std::unique_ptr<XimClient> client(new XimClient(connection.Get(), im, std::move(handlers)));
    // Fails at once when no server is there yet; auto-connect then waits for one to announce
    // itself on the root window.
    xcb_xim_open(im, &XimClient::Opened, true, client.get());
    connection.Flush();
    return client;
}

XimClient::XimClient(xcb_connection_t* connection, xcb_xim_t* im, Handlers handlers)
    : m_connection(connection), m_im(im), m_handlers(std::move(handlers)) {
    xcb_xim_im_callback callbacks{};
    callbacks.set_event_mask = &XimClient::SetEventMask;
    callbacks.forward_event = &XimClient::ForwardBack;
    callbacks.commit_string = &XimClient::Commit;
    callbacks.disconnected = &XimClient::Disconnected;
    xcb_xim_set_im_callback(m_im, &callbacks, this);
    // Both encodings are offered; Commit asks which one is in use before reading the bytes.
    xcb_xim_set_use_compound_text(m_im, true);
    xcb_xim_set_use_utf8_string(m_im, true);
}

XimClient::~XimClient() {
    // The connection is used here once more, so it must outlive the client; the flush sends what
    // closing left in the buffer.
    xcb_xim_close(m_im);
    xcb_xim_destroy(m_im);
    xcb_flush(m_connection);
}

bool XimClient::Filter(const xcb_generic_event_t& e) {
    // Callbacks, and through them the Handlers, can run before this returns. The cast is needed
    // because the library takes a pointer to non-const.
    const bool taken = xcb_xim_filter_event(m_im, const_cast<xcb_generic_event_t*>(&e));
    // A change of the root's properties is news to the platform too, whatever it told the
    // input method (that a server came, on XIM_SERVERS).
    return taken && (e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY;
}

// The pointer leads into m_contexts, so adding or erasing a context invalidates it. The context
// found may still be waiting, with Ic 0.
XimClient::Context* XimClient::Find(xcb_window_t window) {
    auto it = std::find_if(m_contexts.begin(), m_contexts.end(),
                           [&](const Context& c) { return c.Window == window; });
    return it == m_contexts.end() ? nullptr : &*it;
}

XimClient::Context* XimClient::FindIc(xcb_xic_t ic) {
    auto it = std::find_if(m_contexts.begin(), m_contexts.end(),
                           [&](const Context& c) { return c.Ic == ic; });
    // A context still being made holds Ic 0, so an `ic` of 0 would match it by accident; it is
    // turned away here.
    return ic && it != m_contexts.end() ? &*it : nullptr;
}

void XimClient::Focus(xcb_window_t window) {
    // Noted first, since it may be all that can be done now: without a connection Opened acts on
    // it, and while a context is being made Created does.
    m_focus = window;
    if (const Context* context = Find(window)) {
        if (context->Ic)
            FocusContext(*context);
    } else if (m_open) {
        CreateContext(window, kSpotStyle);
    }
}

void XimClient::Unfocus(xcb_window_t window) {
    // If another window got the focus first, its entry stays. The context of `window` is kept, so
    // a later Focus can use it again.
    if (m_focus == window)
        m_focus = XCB_NONE;
    if (const Context* context = Find(window); context && context->Ic)
        xcb_xim_unset_ic_focus(m_im, context->Ic);
}

bool XimClient::Ready(xcb_window_t window) {
    const Context* context = Find(window);
    return m_open && context && context->Ic && m_focus == window;
}

bool XimClient::Forward(const xcb_key_press_event_t& e) {
    if (!Ready(e.event))
        return false;
    const Context* context = Find(e.event);
    const bool press = (e.response_type & 0x7f) == XCB_KEY_PRESS;
    // With the default mask, presses are handed over and releases stay with the caller.
    if (!(context->ForwardMask & (press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE)))
        return false;
    xcb_key_press_event_t copy = e;
    return xcb_xim_forward_event(m_im, context->Ic, &copy);
}

void XimClient::WindowDestroyed(xcb_window_t window) {
    if (m_focus == window)
        m_focus = XCB_NONE;
    auto it = std::find_if(m_contexts.begin(), m_contexts.end(),
                           [&](const Context& c) { return c.Window == window; });
    if (it == m_contexts.end())
        return;
    // With Ic still 0 the request is under way. m_asking stays set, and when the answer comes
    // Created finds no context for the window and destroys the new one.
    if (it->Ic)
        xcb_xim_destroy_ic(m_im, it->Ic, &Ignore, nullptr);
    m_contexts.erase(it);
}

void XimClient::CreateContext(xcb_window_t window, uint32_t style) {
    if (m_asking != XCB_NONE) // one at a time: the next when this one is answered
        return;
    // Entered before the request is sent, so that a second Focus finds it and does not ask again.
    // Ic stays 0 until Created fills it in, and until then Ready is false.
    m_contexts.push_back({.Window = window, .Style = style, .ForwardMask = m_defaultMask});
    m_asking = window;
    bool sent;
    if (style & XCB_IM_PreeditPosition) {
        // A provisional spot, as the style wants one at creation; PlaceSpot moves it when the
        // context gets the focus.
        xcb_point_t spot{0, 0};
        xcb_xim_nested_list preedit =
            xcb_xim_create_nested_list(m_im, XCB_XIM_XNSpotLocation, &spot, nullptr);
        sent = xcb_xim_create_ic(m_im, &XimClient::Created, this, XCB_XIM_XNInputStyle, &style,
                                 XCB_XIM_XNClientWindow, &window, XCB_XIM_XNFocusWindow, &window,
                                 XCB_XIM_XNPreeditAttributes, &preedit, nullptr);
        // The library allocated the list's bytes; they are the caller's to free once the request
        // is made.
        std::free(preedit.data);
    } else {
        sent = xcb_xim_create_ic(m_im, &XimClient::Created, this, XCB_XIM_XNInputStyle, &style,
                                 XCB_XIM_XNClientWindow, &window, XCB_XIM_XNFocusWindow, &window,
                                 nullptr);
    }
    if (!sent) {
        // Takes back the entry pushed above, so that a later Focus can try again.
        m_contexts.pop_back();
        m_asking = XCB_NONE;
    }
}

// The server draws what is being composed at the spot, and lists its choices below it: the
// window's bottom-left corner, which covers none of the window, wherever it is moved.
void XimClient::PlaceSpot(const Context& context) {
    if (!(context.Style & XCB_IM_PreeditPosition))
        return;
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
        m_connection, xcb_get_geometry(m_connection, context.Window), nullptr));
    if (!geometry)
        return;
    // Measured from the window's top-left corner. Heights are unsigned 16-bit but the spot is
    // signed, so 40000 becomes 32767 instead of a negative place.
    xcb_point_t spot{0, int16_t(std::min<int>(geometry->height, INT16_MAX))};
    xcb_xim_nested_list preedit =
        xcb_xim_create_nested_list(m_im, XCB_XIM_XNSpotLocation, &spot, nullptr);
    xcb_xim_set_ic_values(m_im, context.Ic, &Ignore, nullptr, XCB_XIM_XNPreeditAttributes, &preedit,
                          nullptr);
    std::free(preedit.data);
}

// Needs a context with an Ic, which both callers check. The spot is worked out from the window's
// height at this moment.
void XimClient::FocusContext(const Context& context) {
    xcb_xim_set_ic_focus(m_im, context.Ic);
    PlaceSpot(context);
}

void XimClient::Opened(xcb_xim_t*, void* self) {
    XimClient& client = *Self(self);
    client.m_open = true;
    if (client.m_focus != XCB_NONE && !client.Find(client.m_focus))
        client.CreateContext(client.m_focus, kSpotStyle);
}

void XimClient::Created(xcb_xim_t* im, xcb_xic_t ic, void* self) {
    XimClient& client = *Self(self);
    // Cleared before anything else, because CreateContext does nothing while it is set, and the
    // calls below would be lost.
    const xcb_window_t window = std::exchange(client.m_asking, XCB_NONE);
    Context* context = client.Find(window);
    if (!context) { // the window went meanwhile
        if (ic)
            xcb_xim_destroy_ic(im, ic, &Ignore, nullptr);
    } else if (!ic) { // refused: the plain style, else none
        // Copied out first: the erase leaves `context` pointing at something else.
        const uint32_t style = context->Style;
        client.m_contexts.erase(client.m_contexts.begin() + (context - client.m_contexts.data()));
        if (style != kPlainStyle)
            client.CreateContext(window, kPlainStyle);
    } else {
        context->Ic = ic;
        // The focus may have moved while the server was answering; the context is then kept for a
        // later Focus.
        if (client.m_focus == window)
            client.FocusContext(*context);
    }
    // Serves a window focused while another's context was being made: Focus could only note it
    // then. If the plain style was just asked for above, m_asking is set again and this waits for
    // that answer.
    if (client.m_asking == XCB_NONE && client.m_focus != XCB_NONE && !client.Find(client.m_focus))
        client.CreateContext(client.m_focus, kSpotStyle);
}

void XimClient::SetEventMask(xcb_xim_t*, xcb_xic_t ic, uint32_t forwardMask, uint32_t, void* self) {
    // A mask for no context known here becomes the default, which CreateContext copies into later
    // ones; those already entered keep theirs.
    if (Context* context = Self(self)->FindIc(ic))
        context->ForwardMask = forwardMask;
    else
        Self(self)->m_defaultMask = forwardMask;
}

void XimClient::ForwardBack(xcb_xim_t*, xcb_xic_t, xcb_key_press_event_t* e, void* self) {
    // Calling an empty std::function throws, so a handler left unset is skipped.
    if (e && Self(self)->m_handlers.Returned)
        Self(self)->m_handlers.Returned(*e);
}

void XimClient::Commit(xcb_xim_t* im, xcb_xic_t ic, uint32_t flag, char* text, uint32_t length,
                       uint32_t* keysyms, size_t keysymCount, void* self) {
    XimClient& client = *Self(self);
    const Context* context = client.FindIc(ic);
    // Text for an unknown context goes to the focused window.
    const xcb_window_t window = context ? context->Window : client.m_focus;
    std::string utf8;
    // Text comes before keysyms: when the server sends both, the keysyms are read only if the text
    // is missing or empty. A failed conversion leaves `utf8` empty, and nothing is committed.
    if ((flag & XCB_XIM_LOOKUP_CHARS) && text && length) {
        if (xcb_xim_get_encoding(im) == XCB_XIM_UTF8_STRING) {
            utf8.assign(text, length);
        } else if (size_t size = 0;
                   char* converted = xcb_compound_text_to_utf8(text, length, &size)) {
            utf8.assign(converted, size);
            std::free(converted);
        }
    } else if ((flag & XCB_XIM_LOOKUP_KEYSYM) && keysyms) {
        for (size_t i = 0; i < keysymCount; ++i) {
            char buffer[16];
            // The size counts the closing zero byte: "é" gives 3, and 2 bytes are appended. A
            // keysym without a character gives 0 and a failure -1; both are skipped.
            if (int size = xkb_keysym_to_utf8(keysyms[i], buffer, sizeof buffer); size > 1)
                utf8.append(buffer, size_t(size - 1));
        }
    }
    if (!utf8.empty() && window != XCB_NONE && client.m_handlers.Committed)
        client.m_handlers.Committed(window, std::move(utf8));
}

void XimClient::Disconnected(xcb_xim_t*, void* self) {
    XimClient& client = *Self(self);
    client.m_open = false;
    // The contexts went with the server, so there is nothing to destroy there. Ready is false from
    // now on, and keys stay with the caller.
    client.m_contexts.clear();
    client.m_asking = XCB_NONE;
    client.m_defaultMask = XCB_EVENT_MASK_KEY_PRESS;
}

} // namespace kt
