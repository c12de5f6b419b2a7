#pragma once
// The atoms that the clipboard's owner and reader share, interned when the clipboard is first
// used rather than at start-up.
#include "kt/platform/x11/XcbConnection.h"

#include <xcb/xcb.h>

namespace kt {

struct SelectionAtoms {
    static SelectionAtoms Intern(XcbConnection& connection) {
        connection.InternAtoms({"CLIPBOARD", "TARGETS", "TIMESTAMP", "UTF8_STRING",
                                "text/plain;charset=utf-8", "TEXT", "INCR", "KT_SELECTION",
                                "KT_TIMESTAMP"});
        return {connection.Atom("CLIPBOARD"),
                connection.Atom("TARGETS"),
                connection.Atom("TIMESTAMP"),
                connection.Atom("UTF8_STRING"),
                connection.Atom("text/plain;charset=utf-8"),
                connection.Atom("TEXT"),
                connection.Atom("INCR"),
                connection.Atom("KT_SELECTION"),
                connection.Atom("KT_TIMESTAMP")};
    }

    xcb_atom_t Clipboard, Targets, Timestamp, Utf8, PlainUtf8, Text, Incr;
    xcb_atom_t Transfer; // the property of our window that owners write our pastes to
    xcb_atom_t Stamp;    // a property of our window, touched to learn the server's time
};

} // namespace kt
