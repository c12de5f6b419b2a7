#include "kt/platform/x11/XcbConnection.h"

#include "kt/platform/xshared/XLostConnection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace kt {

namespace {

// The write end of the pipe of the connection that took the signals, for the handler.
std::atomic<int> g_signalPipe{-1};
volatile sig_atomic_t g_terminate = 0;

extern "C" void OnTerminateSignal(int) {
    const int saved = errno;
    g_terminate = 1;
    const int fd = g_signalPipe.load();
    if (fd >= 0)
        (void)!write(fd, "t", 1);
    errno = saved;
}

void DrainPipe(int fd) {
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

int PollTimeout(TimePoint deadline) {
    if (deadline == kNoDeadline)
        return -1;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    // Round up: waking a millisecond early would only find the deadline not yet come.
    return int(
        std::min<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), INT_MAX));
}

} // namespace

std::unique_ptr<XcbConnection> XcbConnection::Open(Signals signals) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        throw ENoDisplay("no display: set DISPLAY or run with KT_PLATFORM=headless");
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw ENoDisplay(std::string("no display: cannot open display \"") + display +
                         "\": set DISPLAY or run with KT_PLATFORM=headless");
    }
    return std::unique_ptr<XcbConnection>(new XcbConnection(connection, screen, signals));
}

XcbConnection::XcbConnection(xcb_connection_t* connection, int screen, Signals signals)
    : m_connection(connection) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem && screen > 0; --screen)
        xcb_screen_next(&it);
    m_screen = it.data;
    if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        xcb_disconnect(connection);
        throw EOutOfResources("Cannot make a pipe for the event loop");
    }
    if (signals == Signals::Leave)
        return;
    g_terminate = 0; // a signal before this connection is no concern of it
    m_oldPipe = g_signalPipe.exchange(m_pipe[1]);
    m_termSignal = std::make_unique<TerminateSignal>(SIGTERM, OnTerminateSignal);
    m_intSignal = std::make_unique<TerminateSignal>(SIGINT, OnTerminateSignal);
}

XcbConnection::~XcbConnection() {
    if (m_termSignal) {
        m_intSignal.reset();
        m_termSignal.reset();
        g_signalPipe.store(m_oldPipe);
    }
    m_putAside.clear();
    for (auto& [name, cookie] : m_asked)
        xcb_discard_reply(m_connection, cookie.sequence);
    xcb_disconnect(m_connection);
    close(m_pipe[0]);
    close(m_pipe[1]);
}

xcb_atom_t XcbConnection::Atom(std::string_view name) {
    const std::string key(name);
    if (auto it = m_atoms.find(key); it != m_atoms.end())
        return it->second;
    PrefetchAtoms({name});
    auto asked = m_asked.extract(key);
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, asked.mapped(), nullptr));
    if (!reply)
        CheckConnection();
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    m_atoms.emplace(key, atom);
    return atom;
}

void XcbConnection::PrefetchAtoms(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        std::string key(name);
        if (!m_atoms.contains(key) && !m_asked.contains(key))
            m_asked.emplace(std::move(key),
                            xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.data()));
    }
}

void XcbConnection::InternAtoms(std::initializer_list<std::string_view> names) {
    PrefetchAtoms(names);
    for (std::string_view name : names)
        Atom(name);
}

void XcbConnection::Flush() {
    if (xcb_flush(m_connection) <= 0)
        CheckConnection();
}

XcbEvent XcbConnection::Next(TimePoint deadline) {
    for (;;) {
        if (!m_putAside.empty()) {
            XcbEvent e = std::move(m_putAside.front());
            m_putAside.pop_front();
            return e;
        }
        if (m_wake.load() || g_terminate)
            return nullptr;
        Flush();
        if (XcbEvent e{xcb_poll_for_event(m_connection)})
            return e;
        CheckConnection();
        if (!m_watchedReady.empty())
            return nullptr;
        if (!Sleep(deadline, true))
            return nullptr;
    }
}

std::vector<pollfd> XcbConnection::TakeWatched() {
    return std::exchange(m_watchedReady, {});
}

XcbEvent XcbConnection::WaitFor(const std::function<bool(const xcb_generic_event_t&)>& match,
                                TimePoint deadline) {
    for (auto it = m_putAside.begin(); it != m_putAside.end(); ++it)
        if (match(**it)) {
            XcbEvent e = std::move(*it);
            m_putAside.erase(it);
            return e;
        }
    for (;;) {
        Flush();
        while (XcbEvent e{xcb_poll_for_event(m_connection)}) {
            if (match(*e))
                return e;
            m_putAside.push_back(std::move(e));
        }
        CheckConnection();
        if (!Sleep(deadline))
            return nullptr;
    }
}

bool XcbConnection::Sleep(TimePoint deadline, bool withWatched) {
    const int timeout = PollTimeout(deadline);
    if (timeout == 0)
        return false;
    std::vector<pollfd> fds = {{xcb_get_file_descriptor(m_connection), POLLIN, 0},
                               {m_pipe[0], POLLIN, 0}};
    if (withWatched)
        fds.insert(fds.end(), m_watched.begin(), m_watched.end());
    const int ready = poll(fds.data(), nfds_t(fds.size()), timeout);
    if (ready > 0 && fds[1].revents)
        DrainPipe(m_pipe[0]);
    for (size_t i = 2; ready > 0 && i < fds.size(); ++i)
        if (fds[i].revents)
            m_watchedReady.push_back(fds[i]);
    // A hung-up socket is seen by xcb on its next read. A wake-up a moment early (EINTR) comes
    // back here with what is left of the time.
    return true;
}

void XcbConnection::CheckConnection() {
    if (xcb_connection_has_error(m_connection))
        ExitOnLostXConnection();
}

void XcbConnection::Wake() {
    m_wake.store(true);
    (void)!write(m_pipe[1], "w", 1); // a full pipe wakes the loop already
}

bool XcbConnection::TakeWake() {
    return m_wake.exchange(false);
}

bool XcbConnection::TakeTerminate() {
    if (!g_terminate)
        return false;
    g_terminate = 0;
    return true;
}

} // namespace kt
