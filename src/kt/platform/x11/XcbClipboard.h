#pragma once
// The CLIPBOARD selection on the platform's X connection, both ways. Our text is served from a
// window of our own (input-only, never shown) to whoever asks, large texts in pieces; another
// client's is read by waiting on the connection for its answer, a few seconds at most. Made on
// the first clipboard call, so a program that never uses it interns no atom for it.
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbSelectionAtoms.h"
#include "kt/platform/x11/XcbSelectionReader.h"
#include "kt/platform/x11/XcbSelectionServer.h"

#include <string>
#include <xcb/xcb.h>

namespace kt {

class XcbClipboard {
public:
    explicit XcbClipboard(XcbConnection& connection);
    ~XcbClipboard();
    XcbClipboard(const XcbClipboard&) = delete;
    XcbClipboard& operator=(const XcbClipboard&) = delete;

    // Ours when we own the clipboard, else the owner's as UTF-8; empty when there is no owner,
    // it has no text or it does not answer in time.
    std::string Text();
    void SetText(const std::string& text);

    // Every event may go here; true when it was the clipboard's (requests for our text, notices
    // of its loss, property changes of our window and of requestors' windows in a transfer).
    bool HandleEvent(const xcb_generic_event_t& event);

private:
    xcb_timestamp_t ServerTime();

    XcbConnection& m_connection;
    SelectionAtoms m_atoms;
    xcb_window_t m_window; // owns our selection and receives others' for us
    SharedText m_owned{};  // null unless we own the clipboard
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    XcbSelectionServer m_server;
    XcbSelectionReader m_reader;
};

} // namespace kt
