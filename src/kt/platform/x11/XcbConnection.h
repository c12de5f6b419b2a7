#pragma once
// The one connection to the X server that the X11 platform and its pieces share, and the
// blocking wait on it: the server's socket and a self-pipe (Wake, SIGTERM, SIGINT) in one poll().
#include "kt/platform/Platform.h"
#include "kt/platform/TerminateSignal.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kt {

struct FreeXcbEvent {
    void operator()(void* p) const { std::free(p); }
};
using XcbEvent = std::unique_ptr<xcb_generic_event_t, FreeXcbEvent>;

// A reply of xcb, freed with free() like its events.
template <typename T> using XcbReply = std::unique_ptr<T, FreeXcbEvent>;

class XcbConnection {
public:
    // Whether SIGTERM and SIGINT end Next's wait (TakeTerminate): not where another library's
    // loop takes them.
    enum class Signals { Take, Leave };

    // Connects to DISPLAY; raises ENoDisplay("no display: ...") when no server answers.
    static std::unique_ptr<XcbConnection> Open(Signals signals = Signals::Take);
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* Get() const { return m_connection; }
    xcb_screen_t* Screen() const { return m_screen; } // the default screen
    int ScreenNumber() const { return m_screenNumber; }

    // Interned on first use, then cached.
    xcb_atom_t Atom(std::string_view name);
    // Interns all that are not cached yet in one batch: every request sent before the first
    // reply is read, so the batch costs one round trip.
    void InternAtoms(std::initializer_list<std::string_view> names);
    // Only sends the requests; Atom() reads the replies when it is asked, by then long there.
    void PrefetchAtoms(std::initializer_list<std::string_view> names);

    void Flush();

    // The next event: those put aside by WaitFor first, in order, then the server's. Null when
    // the deadline came, Wake() was called (TakeWake) or a signal asked to close (TakeTerminate).
    XcbEvent Next(TimePoint deadline);
    // Waits for an event that `match` accepts; the others stay, in order, for Next. Null only at
    // the deadline: Wake() and signals are kept for Next.
    XcbEvent WaitFor(const std::function<bool(const xcb_generic_event_t&)>& match,
                     TimePoint deadline);

    // Descriptors that Next sleeps on too (not WaitFor, which waits for the server alone);
    // Next returns null when one of them is ready, and TakeWatched tells which.
    void SetWatched(std::vector<pollfd> fds) { m_watched = std::move(fds); }
    // The ready ones since the last call, with their revents.
    std::vector<pollfd> TakeWatched();

    void Wake();          // async-signal-safe
    bool TakeWake();      // Wake() was called since the last call
    bool TakeTerminate(); // a SIGTERM/SIGINT arrived since the last call

    static uint8_t EventType(const xcb_generic_event_t& e) { return e.response_type & 0x7f; }

private:
    XcbConnection(xcb_connection_t* connection, int screen, Signals signals);
    // Sleeps in poll() on the socket and the pipe until either is readable or the deadline;
    // false at the deadline.
    bool Sleep(TimePoint deadline, bool withWatched = false);
    // A broken connection (xcb noticed on its last read or write) ends the program in one line.
    void CheckConnection();

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    int m_screenNumber = 0;
    int m_pipe[2] = {-1, -1}; // read end, write end; non-blocking
    std::atomic<bool> m_wake{false};
    std::vector<pollfd> m_watched;
    std::vector<pollfd> m_watchedReady;
    std::deque<XcbEvent> m_putAside; // events WaitFor passed over, for Next
    std::unordered_map<std::string, xcb_atom_t> m_atoms;
    std::unordered_map<std::string, xcb_intern_atom_cookie_t> m_asked; // replies not read yet
    std::unique_ptr<TerminateSignal> m_termSignal;
    std::unique_ptr<TerminateSignal> m_intSignal;
    int m_oldPipe = -1; // the pipe signals went to before this connection
};

} // namespace kt
