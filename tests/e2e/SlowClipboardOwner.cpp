// An X client that owns the CLIPBOARD and sends its text in pieces (ICCCM's INCR), slowly: a
// piece every DELAY_MS milliseconds. It prints "owned" once it owns the clipboard and ends when
// it loses it (clipboard_e2e.sh).
//   slow-clipboard-owner PIECES PIECE_BYTES DELAY_MS
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Blocks for a round trip to the server. The 0 makes the server create the atom if no client has
// interned the name yet; a failed request gives a null reply and so XCB_ATOM_NONE. The reply is
// malloc'd by xcb, hence the deleter.
xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Waits `delay`, still answering nothing; false when the clipboard was taken meanwhile.
bool StillOwnedAfter(xcb_connection_t* c, xcb_atom_t clipboard, std::chrono::milliseconds delay) {
    // A fixed end point, so that events arriving during the wait don't lengthen it.
    const auto end = std::chrono::steady_clock::now() + delay;
    for (;;) {
        // Drains what xcb has already queued before polling, since poll sees only bytes still in
        // the socket.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The mask drops the top bit, which marks events sent by another client. The result is
            // taken before the event is freed.
            const bool lost =
                (event->response_type & 0x7f) == XCB_SELECTION_CLEAR &&
                reinterpret_cast<xcb_selection_clear_event_t*>(event)->selection == clipboard;
            std::free(event);
            if (lost)
                return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // The cast above rounds down, so 19.6 ms left gives 19; the added 1 makes poll sleep past
        // the end rather than wake just short of it.
        poll(&fd, 1, int(left.count()) + 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: slow-clipboard-owner PIECES PIECE_BYTES DELAY_MS\n");
        return 2;
    }
    const int pieces = std::atoi(argv[1]);
    const std::string piece(size_t(std::atoi(argv[2])), 'x');
    const auto delay = std::chrono::milliseconds(std::atoi(argv[3]));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "slow-clipboard-owner: no display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Never mapped: it serves only as the selection's owner and as the address for its events.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t clipboard = Intern(c, "CLIPBOARD"), utf8 = Intern(c, "UTF8_STRING"),
                     targets = Intern(c, "TARGETS"), incr = Intern(c, "INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    // Requests sit in xcb's buffer until flushed, so this goes before "owned" is printed.
    xcb_flush(c);
    std::printf("owned\n");
    std::fflush(stdout);

    // The transfer under way: to whom, where, and how many pieces have gone.
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    // -1 while no transfer runs, otherwise 0 to `pieces`.
    int sent = -1;
    // Null, which ends the loop, means the connection broke. Each event is malloc'd and freed on
    // every way out of the body.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = r.time;
            notify.requestor = r.requestor;
            notify.selection = r.selection;
            notify.target = r.target;
            notify.property = r.property;
            if (r.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, r.property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
            } else if (r.target == utf8 && sent < 0) {
                // What the INCR property holds: the total in bytes, 3000 for 3 pieces of 1000.
                const uint32_t size = uint32_t(pieces) * uint32_t(piece.size());
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                // Must precede the property's change: without this mask on the requestor's window,
                // its deletions would not be reported here and the transfer would never advance.
                xcb_change_window_attributes(c, r.requestor, XCB_CW_EVENT_MASK, &mask);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, incr, 32, 1,
                                    &size);
                // Copied, because `r` points into the event, which is freed below.
                requestor = r.requestor;
                property = r.property;
                sent = 0;
            } else {
                // Refuses other targets, and a second text request while a transfer runs; None
                // tells the requestor that nothing was stored.
                notify.property = XCB_ATOM_NONE;
            }
            // Sent after the property is written, as the requestor reads it on this notice.
            xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            // Writing the property also raises this event, with state NEW_VALUE; only a deletion
            // asks for more.
            const auto& p = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            // The requestor took the last piece (or the size): the next one, after a while.
            if (sent >= 0 && p.window == requestor && p.atom == property &&
                p.state == XCB_PROPERTY_DELETE) {
                if (!StillOwnedAfter(c, clipboard, delay)) {
                    std::free(event);
                    break;
                }
                // An empty piece ends an INCR transfer. With 3 pieces, the deletions find `sent`
                // at 0, 1 and 2 and get a piece each; the fourth finds 3, gets zero bytes and
                // resets to -1, so the deletion of the empty property is ignored.
                const bool last = sent == pieces;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, utf8, 8,
                                    last ? 0 : uint32_t(piece.size()), piece.data());
                xcb_flush(c);
                sent = last ? -1 : sent + 1;
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
