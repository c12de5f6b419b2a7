#pragma once
// The CLIPBOARD and PRIMARY selections on the platform's X connection, both ways. Our text is
// served from a window of our own (input-only, never shown) to whoever asks, large texts in
// pieces; another client's is read by waiting on the connection for its answer, a few seconds
// at most. Made on the first call for either, so a program that never uses them interns no atom
// for them.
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
    std::string Text() { return Text(m_clipboard); }
    void SetText(const std::string& text) { SetText(m_clipboard, text); }
    // The same of PRIMARY, what the user selected last; our text is asked of `source` when a
    // client pastes it. The same source again while PRIMARY is ours changes nothing.
    std::string PrimaryText() { return Text(m_primary); }
    void SetPrimarySource(const Platform::TextSource& source);

    // Every event may go here; true when it was the clipboard's (requests for our text, notices
    // of its loss, property changes of our window and of requestors' windows in a transfer).
    bool HandleEvent(const xcb_generic_event_t& event);

private:
    struct Selection {
        xcb_atom_t Atom = XCB_ATOM_NONE;
        bool Ours = false;
        SharedText Owned{};            // what we own it with, or null: then Source gives it
        Platform::TextSource Source{}; // while ours
        xcb_timestamp_t OwnedSince = XCB_CURRENT_TIME;
    };
    std::string Text(Selection& selection);
    void SetText(Selection& selection, const std::string& text);
    void Take(Selection& selection);
    static SharedText Current(const Selection& selection); // null unless ours
    Selection* Find(xcb_atom_t atom);
    xcb_timestamp_t ServerTime();

    XcbConnection& m_connection;
    SelectionAtoms m_atoms;
    xcb_window_t m_window; // owns our selections and receives others' for us
    XcbSelectionServer m_server;
    XcbSelectionReader m_reader;
    Selection m_clipboard;
    Selection m_primary;
};

} // namespace kt
