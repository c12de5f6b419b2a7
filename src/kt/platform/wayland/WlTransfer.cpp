#include "kt/platform/wayland/WlTransfer.h"

#include "kt/platform/wayland/WlConnection.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace kt {

namespace {

// A program that sends or takes nothing for this long has stalled.
constexpr auto kStall = std::chrono::seconds(3);
// How often a read starts again on a newer offer of the same selection.
constexpr int kOfferRetries = 3;

// A write to a reader that has gone is an error (EPIPE), not a signal that ends the program;
// the program's own handling of SIGPIPE stays as it is.
ssize_t WriteNoSignal(int fd, const char* data, size_t size) {
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EPIPE) {
        const int saved = errno;
        const timespec none{};
        sigtimedwait(&pipe, nullptr, &none); // the signal this write raised
        errno = saved;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return n;
}

int MillisecondsTo(TimePoint when) {
    const auto left = when - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

enum class ReadEnd { All, Stalled, Failed };

// All that comes through `fd` until the writer closes it.
ReadEnd ReadAll(int fd, std::string& text) {
    char buffer[65536];
    TimePoint giveUp = Clock::now() + kStall;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, size_t(n));
            giveUp = Clock::now() + kStall;
            continue;
        }
        if (n == 0)
            return ReadEnd::All;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return ReadEnd::Failed;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, MillisecondsTo(giveUp)) == 0)
            return ReadEnd::Stalled;
    }
}

} // namespace

const std::string* WlBestTextType(const std::vector<std::string>& types) {
    for (const char* wanted : kWlTextTypes)
        for (const std::string& t : types)
            if (t == wanted)
                return &t;
    return nullptr;
}

std::string WlReadSelection(WlConnection& connection, const std::function<bool(int fd)>& receive,
                            const uint64_t& generation) {
    // The newest offer the compositor has sent, not one it has replaced meanwhile.
    connection.Roundtrip();
    for (int attempt = 0; attempt <= kOfferRetries; ++attempt) {
        const uint64_t asked = generation;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return {};
        if (!receive(fds[1])) {
            close(fds[0]);
            close(fds[1]);
            return {};
        }
        close(fds[1]);
        connection.Flush();
        std::string text;
        const ReadEnd end = ReadAll(fds[0], text);
        close(fds[0]);
        if (end != ReadEnd::All)
            return {}; // nothing rather than a part
        if (!text.empty())
            return text;
        // Closed at once: an empty selection, or an offer that was no longer valid when the
        // compositor saw the request. A newer one has come by now in the second case.
        connection.Roundtrip();
        if (generation == asked)
            return {};
    }
    return {};
}

WlSends::~WlSends() {
    for (Send& s : m_sends)
        close(s.Fd);
}

void WlSends::Add(int fd, std::shared_ptr<const std::string> data) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_sends.push_back({fd, std::move(data), 0, Clock::now() + kStall});
    WriteSome(m_sends.back());
    std::erase_if(m_sends, [](const Send& s) { return s.Fd < 0; });
}

void WlSends::WriteSome(Send& s) {
    while (s.Done < s.Data->size()) {
        const ssize_t n = WriteNoSignal(s.Fd, s.Data->data() + s.Done, s.Data->size() - s.Done);
        if (n > 0) {
            s.Done += size_t(n);
            s.GiveUp = Clock::now() + kStall;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return; // the pipe is full: more when the reader has read
        break;      // the reader went away
    }
    close(s.Fd);
    s.Fd = -1;
}

void WlSends::AddPollFds(std::vector<pollfd>& fds) const {
    for (const Send& s : m_sends)
        fds.push_back({s.Fd, POLLOUT, 0});
}

TimePoint WlSends::NextGiveUp() const {
    TimePoint next = kNoDeadline;
    for (const Send& s : m_sends)
        next = std::min(next, s.GiveUp);
    return next;
}

void WlSends::Pump(const std::vector<pollfd>& fds) {
    const TimePoint now = Clock::now();
    for (Send& s : m_sends) {
        auto it =
            std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == s.Fd; });
        if (it != fds.end() && it->revents)
            WriteSome(s);
        if (s.Fd >= 0 && now >= s.GiveUp) {
            close(s.Fd);
            s.Fd = -1;
        }
    }
    std::erase_if(m_sends, [](const Send& s) { return s.Fd < 0; });
}

} // namespace kt
