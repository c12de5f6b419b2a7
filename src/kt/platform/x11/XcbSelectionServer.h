#pragma once
// Answers other clients' requests for the selection we own: TARGETS, TIMESTAMP, UTF-8 and
// Latin-1 text, and texts larger than one request in pieces (ICCCM's INCR), each piece sent
// when the requestor has taken the last. Nothing here waits for a requestor.
#include "kt/platform/Platform.h"
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbSelectionAtoms.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace kt {

using SharedText = std::shared_ptr<const std::string>;

class XcbSelectionServer {
public:
    XcbSelectionServer(XcbConnection& connection, const SelectionAtoms& atoms);
    ~XcbSelectionServer();
    XcbSelectionServer(const XcbSelectionServer&) = delete;
    XcbSelectionServer& operator=(const XcbSelectionServer&) = delete;

    // `text` is null when the request is not for a selection we own (then it is refused);
    // `ownedSince` is when we took it, for TIMESTAMP.
    void Answer(const xcb_selection_request_event_t& request, const SharedText& text,
                xcb_timestamp_t ownedSince);
    // The events of requestors' windows that a transfer listens to; true when it was one.
    bool Handle(const xcb_generic_event_t& event);
    // Drops the transfers whose requestor has taken no piece for too long.
    void ForgetAbandoned();

private:
    // A text too large for one request, handed over a piece each time the requestor deletes the
    // property it read.
    struct Transfer {
        xcb_window_t Requestor = XCB_WINDOW_NONE;
        xcb_atom_t Property = XCB_ATOM_NONE;
        xcb_atom_t Type = XCB_ATOM_NONE;
        SharedText Data{}; // kept when the clipboard changes meanwhile
        size_t Sent = 0;
        TimePoint Touched{};
    };

    bool Convert(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target,
                 const SharedText& text, xcb_timestamp_t ownedSince);
    bool Send(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, SharedText data);
    void Continue(Transfer& transfer);
    void Forget(xcb_window_t requestor, xcb_atom_t property);
    bool Watches(xcb_window_t window) const; // in a transfer
    bool Knows(xcb_window_t window) const;   // in one or lately so

    XcbConnection& m_connection;
    const SelectionAtoms& m_atoms;
    size_t m_piece; // the most written in one request
    std::vector<Transfer> m_transfers;
    // Requestors no longer listened to, for a while: events sent before they were let go still
    // arrive.
    std::vector<std::pair<xcb_window_t, TimePoint>> m_done;
};

} // namespace kt
