#pragma once
// Reads a selection (CLIPBOARD, PRIMARY) of another X client, large ones sent in pieces (ICCCM's
// INCR) included, on the platform's connection: while it waits for the owner, every other event
// stays queued, in order, for the main loop.
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbSelectionAtoms.h"

#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace kt {

class XcbSelectionReader {
public:
    // `window` is the requestor: ours, listening to its own property changes.
    XcbSelectionReader(XcbConnection& connection, xcb_window_t window, const SelectionAtoms& atoms);

    // UTF-8 text of `selection`, asked for as of the server time `time`, or nothing when the
    // owner has no text or has not sent all of it within a few seconds.
    std::optional<std::string> Read(xcb_atom_t selection, xcb_timestamp_t time);

private:
    enum class Answer { Text, Refused, Failed };
    struct Property {
        xcb_atom_t Type = XCB_ATOM_NONE;
        uint8_t Format = 0;
        std::string Bytes{}; // of a format-8 property
        uint32_t First = 0;  // the first item of a format-32 property
    };

    Answer Convert(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time,
                   TimePoint deadline, std::string& text);
    Answer ReadIncrementally(size_t sizeHint, TimePoint deadline, std::string& text);
    Property Take();
    bool IsOurProperty(const xcb_generic_event_t& event) const;

    XcbConnection& m_connection;
    xcb_window_t m_window;
    const SelectionAtoms& m_atoms;
};

} // namespace kt
