/*
 * Shares text with other programs through the clipboard and primary selections, both owned by one
 * hidden window. Setting a text or source ends in Take, which claims the selection; from then on
 * HandleEvent answers requests with whatever Current gives. Reading goes the other way, through
 * m_reader, unless our own window is the owner. Claims and reads both take their time from
 * ServerTime, and other programs get answers only while events are passed to HandleEvent.
 */
#include "kt/platform/x11/XcbClipboard.h"

#include <chrono>

namespace kt {

namespace {

// The window is never mapped; it serves as owner and requestor. Property events must be selected
// on it, or ServerTime would wait in vain for its own change.
xcb_window_t CreateHiddenWindow(XcbConnection& connection) {
    xcb_connection_t* c = connection.Get();
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection.Screen()->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
    const XcbReply<xcb_get_selection_owner_reply_t> reply{
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr)};
    // A failed query counts as no owner, so Text then returns an empty string.
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

XcbClipboard::XcbClipboard(XcbConnection& connection)
    : m_connection(connection), m_atoms(SelectionAtoms::Intern(connection)),
      m_window(CreateHiddenWindow(connection)), m_server(connection, m_atoms),
      m_reader(connection, m_window, m_atoms),
      m_clipboard{m_atoms.Clipboard}, m_primary{XCB_ATOM_PRIMARY} {}

XcbClipboard::~XcbClipboard() {
    // The server gives up any selection this window still owns when the window goes.
    xcb_destroy_window(m_connection.Get(), m_window);
    m_connection.Flush();
}

XcbClipboard::Selection* XcbClipboard::Find(xcb_atom_t atom) {
    if (atom == m_clipboard.Atom)
        return &m_clipboard;
    if (atom == m_primary.Atom)
        return &m_primary;
    return nullptr;
}

std::string XcbClipboard::Text(Selection& selection) {
    // Asking ourselves would wait for an answer that only our own loop could give.
    const xcb_window_t owner = SelectionOwner(m_connection.Get(), selection.Atom);
    if (owner == m_window) {
        const SharedText text = Current(selection);
        return text ? *text : std::string();
    }
    if (owner == XCB_WINDOW_NONE)
        return {};
    // A read that fails gives an empty string, which callers cannot tell from an empty selection.
    return m_reader.Read(selection.Atom, ServerTime()).value_or(std::string());
}

void XcbClipboard::SetText(Selection& selection, const std::string& text) {
    selection.Owned = std::make_shared<const std::string>(text);
    // Current prefers Owned to Source, so a selection keeps just one of them.
    selection.Source.reset();
    Take(selection);
}

void XcbClipboard::SetPrimarySource(const Platform::TextSource& source) {
    // Claiming again would cost round trips to the server and change nothing. Owned must be empty
    // for this shortcut, as a fixed text would hide the source.
    if (m_primary.Ours && !m_primary.Owned && SameSource(source, m_primary.Source))
        return;
    m_primary.Owned.reset();
    m_primary.Source = source;
    Take(m_primary);
}

void XcbClipboard::Take(Selection& selection) {
    selection.Ours = true;
    selection.OwnedSince = ServerTime();
    xcb_set_selection_owner(m_connection.Get(), m_window, selection.Atom, selection.OwnedSince);
    // The server ignores a claim with an outdated time without an error, so the only way to know
    // is to ask who owns the selection now. If it is not us, the text and source are dropped.
    if (SelectionOwner(m_connection.Get(), selection.Atom) != m_window) {
        selection.Ours = false;
        selection.Owned.reset();
        selection.Source.reset();
    }
}

SharedText XcbClipboard::Current(const Selection& selection) {
    if (!selection.Ours)
        return nullptr;
    if (selection.Owned)
        return selection.Owned;
    // A source is asked anew for each request, so a paste gets the text as it is at that moment,
    // not as it was when claimed.
    return std::make_shared<const std::string>(SourceText(selection.Source));
}

// ICCCM wants the time of the change of owner, not CurrentTime: a zero-length append to our
// own window makes the server tell it.
xcb_timestamp_t XcbClipboard::ServerTime() {
    xcb_change_property(m_connection.Get(), XCB_PROP_MODE_APPEND, m_window, m_atoms.Stamp,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    m_connection.Flush();
    // Only the change of our stamp property on our own window will do, as other property events
    // may arrive meanwhile. If none comes within three seconds, the caller gets XCB_CURRENT_TIME.
    const XcbEvent event = m_connection.WaitFor(
        [&](const xcb_generic_event_t& e) {
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            return (e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p.window == m_window &&
                   p.atom == m_atoms.Stamp;
        },
        Clock::now() + std::chrono::seconds(3));
    return event ? reinterpret_cast<const xcb_property_notify_event_t&>(*event).time
                 : xcb_timestamp_t(XCB_CURRENT_TIME);
}

bool XcbClipboard::HandleEvent(const xcb_generic_event_t& event) {
    bool taken = false;
    // The top bit marks events sent by another client. A selection notice usually comes that way,
    // as 0x9F, and the mask brings it back to 0x1F, XCB_SELECTION_NOTIFY.
    switch (event.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
        const auto& e = reinterpret_cast<const xcb_selection_request_event_t&>(event);
        if (e.owner != m_window)
            break;
        const Selection* s = Find(e.selection);
        // A request from before our claim was meant for the previous owner. With OwnedSince at
        // 5000, one stamped 4990 gets a null text, while 5000 or XCB_CURRENT_TIME gets the real
        // one.
        const bool ours = s && s->Ours && (e.time == XCB_CURRENT_TIME || e.time >= s->OwnedSince);
        m_server.Answer(e, ours ? Current(*s) : nullptr, s ? s->OwnedSince : XCB_CURRENT_TIME);
        taken = true;
        break;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& e = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (e.owner != m_window)
            break;
        // A late notice of a loss that a newer SetText has undone is no loss.
        if (Selection* s = Find(e.selection); s && e.time >= s->OwnedSince) {
            s->Ours = false;
            s->Owned.reset();
            s->Source.reset();
        }
        // Taken even when the notice is stale or names another selection, since it was addressed
        // to our window.
        taken = true;
        break;
    }
    // A late answer to a paste given up on, and what it wrote.
    case XCB_SELECTION_NOTIFY:
        taken = reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == m_window;
        break;
    case XCB_PROPERTY_NOTIFY:
        taken = reinterpret_cast<const xcb_property_notify_event_t&>(event).window == m_window ||
                m_server.Handle(event);
        break;
    default:
        taken = m_server.Handle(event);
        break;
    }
    // Runs after each event, whether it was taken or not.
    m_server.ForgetAbandoned();
    return taken;
}

} // namespace kt
