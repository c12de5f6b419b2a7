/*
 * Serves our text to other clients that ask for a selection, in one property if it fits a request,
 * otherwise piece by piece. Answer has Convert write the property and then notifies the requestor;
 * for a large text Send records a transfer, which Handle moves on each time the requestor deletes
 * the property. Forget ends a transfer and remembers the window for a while, so that its late
 * events are still recognised. Handle must be given the connection's events, and ForgetAbandoned
 * must be called now and then, since no timer runs here.
 */
#include "kt/platform/x11/XcbSelectionServer.h"

#include "kt/platform/xshared/XLatin1Text.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

namespace kt {

namespace {

// A requestor that takes no piece for this long has given up.
constexpr auto kAbandoned = std::chrono::seconds(10);
// Long enough for the events a requestor's window sent before we stopped listening to it.
constexpr auto kStraggling = std::chrono::seconds(2);

// Requests about other clients' windows fail when those are gone; checked, their errors stay
// out of the event queue.
bool Succeeded(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    // Waits for the server's verdict, one round trip; the reply wrapper frees the error if there
    // is one.
    return XcbReply<xcb_generic_error_t>(xcb_request_check(c, cookie)) == nullptr;
}

// An event mask belongs to one client: this replaces what we hear from the window, not what its
// owner hears.
xcb_void_cookie_t SelectEvents(xcb_connection_t* c, xcb_window_t window, uint32_t mask) {
    return xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask);
}

} // namespace

// The server states its limit in 4-byte units, and the 64 bytes taken off leave room for the
// request's own fields. A limit of 65535 units makes pieces of 262076 bytes.
XcbSelectionServer::XcbSelectionServer(XcbConnection& connection, const SelectionAtoms& atoms)
    : m_connection(connection), m_atoms(atoms) {
    // One piece fits a request of the core protocol, which every server takes.
    m_piece = size_t(xcb_get_setup(connection.Get())->maximum_request_length) * 4 - 64;
}

// Goes through Forget so that we also stop listening to the requestors. Each round erases at least
// the last transfer, so the loop ends.
XcbSelectionServer::~XcbSelectionServer() {
    while (!m_transfers.empty())
        Forget(m_transfers.back().Requestor, m_transfers.back().Property);
}

void XcbSelectionServer::Answer(const xcb_selection_request_event_t& request,
                                const SharedText& text, xcb_timestamp_t ownedSince) {
    // Clients older than ICCCM 2 name no property: the target serves as one.
    const xcb_atom_t property =
        request.property != XCB_ATOM_NONE ? request.property : request.target;
    // The property has to be written before the notification goes out, because the requestor reads
    // it on being notified. A null text is refused.
    const bool converted =
        text && Convert(request.requestor, property, request.target, text, ownedSince);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = converted ? property : xcb_atom_t(XCB_ATOM_NONE);
    char event[32] = {}; // every event is sent as 32 bytes
    // The event struct is shorter than the 32 bytes xcb reads from the pointer, hence the padded
    // copy.
    std::memcpy(event, &notify, sizeof notify);
    xcb_connection_t* c = m_connection.Get();
    Succeeded(c,
              xcb_send_event_checked(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, event));
}

bool XcbSelectionServer::Convert(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target,
                                 const SharedText& text, xcb_timestamp_t ownedSince) {
    xcb_connection_t* c = m_connection.Get();
    if (target == m_atoms.Targets) {
        const xcb_atom_t targets[] = {m_atoms.Targets,   m_atoms.Timestamp, m_atoms.Utf8,
                                      m_atoms.PlainUtf8, m_atoms.Text,      XCB_ATOM_STRING};
        return Succeeded(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, requestor,
                                                        property, XCB_ATOM_ATOM, 32,
                                                        uint32_t(std::size(targets)), targets));
    }
    if (target == m_atoms.Timestamp)
        return Succeeded(c,
                         xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, requestor, property,
                                                     XCB_ATOM_INTEGER, 32, 1, &ownedSince));
    // TEXT leaves the encoding to the owner, so the type written names the one chosen,
    // UTF8_STRING.
    if (target == m_atoms.Utf8 || target == m_atoms.PlainUtf8 || target == m_atoms.Text)
        return Send(requestor, property, target == m_atoms.PlainUtf8 ? target : m_atoms.Utf8, text);
    // The Latin-1 copy is a string of its own, which a transfer in pieces keeps alive until it
    // ends.
    if (target == XCB_ATOM_STRING)
        return Send(requestor, property, XCB_ATOM_STRING,
                    std::make_shared<const std::string>(Utf8ToLatin1(*text)));
    return false; // MULTIPLE among them
}

bool XcbSelectionServer::Send(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                              SharedText data) {
    xcb_connection_t* c = m_connection.Get();
    if (data->size() <= m_piece)
        return Succeeded(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, requestor,
                                                        property, type, 8, uint32_t(data->size()),
                                                        data->data()));
    // Too large for one request: the size now, the pieces as the requestor takes them.
    Forget(requestor, property);
    const uint32_t size = uint32_t(std::min<size_t>(data->size(), UINT32_MAX));
    // Listening comes before the size is written: a requestor quick to delete the property would
    // otherwise do so unheard, and the transfer would stall.
    const xcb_void_cookie_t listened = SelectEvents(
        c, requestor, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    const xcb_void_cookie_t announced = xcb_change_property_checked(
        c, XCB_PROP_MODE_REPLACE, requestor, property, m_atoms.Incr, 32, 1, &size);
    // Recorded before the two requests are checked, so that on failure Forget finds the transfer
    // and stops the listening.
    m_transfers.push_back({requestor, property, type, std::move(data), 0, Clock::now()});
    if (Succeeded(c, listened) && Succeeded(c, announced))
        return true;
    Forget(requestor, property);
    return false;
}

// True means the event concerned a requestor's window and is dealt with, even if it moved nothing
// on, such as the notice of our own write to the property.
bool XcbSelectionServer::Handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (!Knows(e.window))
            return false;
        // The requestor took the last piece (or the size).
        if (e.state == XCB_PROPERTY_DELETE) {
            const auto it =
                std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
                    return t.Requestor == e.window && t.Property == e.atom;
                });
            if (it != m_transfers.end())
                Continue(*it);
        }
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        // Looked up before the erasing, which may remove the last trace of the window. Forget is
        // not needed here: a destroyed window has no event mask left to clear.
        const bool known = Knows(e.window);
        std::erase_if(m_transfers, [&](const Transfer& t) { return t.Requestor == e.window; });
        return known;
    }
    // The rest of what a requestor's window tells those who listen to its structure.
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        // These events all begin alike, with the window listened to in the same place, so one cast
        // serves for all of them.
        return Knows(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).event);
    default:
        return false;
    }
}

// An empty piece ends the transfer.
void XcbSelectionServer::Continue(Transfer& t) {
    // With pieces of 262076 bytes, a text of 600000 goes out as 262076, 262076 and 75848 bytes,
    // then an empty piece once the requestor has deleted the third.
    xcb_connection_t* c = m_connection.Get();
    const size_t size = std::min(m_piece, t.Data->size() - t.Sent);
    const bool written = Succeeded(
        c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, t.Requestor, t.Property, t.Type, 8,
                                       uint32_t(size), t.Data->data() + t.Sent));
    t.Sent += size;
    t.Touched = Clock::now();
    // Forget erases the very transfer that t refers to, so nothing may touch t afterwards.
    if (size == 0 || !written)
        Forget(t.Requestor, t.Property);
}

void XcbSelectionServer::Forget(xcb_window_t requestor, xcb_atom_t property) {
    const size_t erased = std::erase_if(m_transfers, [&](const Transfer& t) {
        return t.Requestor == requestor && t.Property == property;
    });
    // Another transfer to the same window, under a different property, still needs its events.
    if (erased == 0 || Watches(requestor))
        return;
    Succeeded(m_connection.Get(), SelectEvents(m_connection.Get(), requestor, 0));
    // Events sent before the mask was cleared may still be queued; Knows claims them through this
    // entry.
    m_done.emplace_back(requestor, Clock::now());
}

void XcbSelectionServer::ForgetAbandoned() {
    const TimePoint now = Clock::now();
    std::erase_if(m_done, [&](const auto& done) { return now - done.second > kStraggling; });
    // Runs backwards because Forget erases as it goes: the entries that move down have been
    // visited already. The index is checked again in case more than one was erased.
    for (size_t i = m_transfers.size(); i-- > 0;) {
        if (i < m_transfers.size() && now - m_transfers[i].Touched > kAbandoned)
            Forget(m_transfers[i].Requestor, m_transfers[i].Property);
    }
}

bool XcbSelectionServer::Watches(xcb_window_t window) const {
    return std::any_of(m_transfers.begin(), m_transfers.end(),
                       [&](const Transfer& t) { return t.Requestor == window; });
}

// Covers windows whose transfers ended lately as well as those being served, whereas Watches
// counts only the latter.
bool XcbSelectionServer::Knows(xcb_window_t window) const {
    return Watches(window) || std::any_of(m_done.begin(), m_done.end(),
                                          [&](const auto& done) { return done.first == window; });
}

} // namespace kt
