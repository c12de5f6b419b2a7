#pragma once
// What the clipboard and the primary selection share on Wayland: the text types, the read of
// another program's offer through a pipe (given up when the owner stalls for 3 s), and the
// writes of our own text to each reader in pieces as its pipe takes them, from the event loop,
// so that a slow reader holds up nothing.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

namespace kt {

class WlConnection;

// What we offer, and what we take, best first: all of them UTF-8 (plain text and STRING in
// practice are too, on Wayland).
inline constexpr const char* kWlTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING",
                                               "text/plain", "TEXT", "STRING"};
// The best of `types` to take; null when none is text.
const std::string* WlBestTextType(const std::vector<std::string>& types);

// Reads the text of the selection of another program. `receive` asks the offer that is the
// selection now to write to the descriptor (and closes nothing), false when there is none;
// `generation` counts the selections the compositor announced. An offer that the compositor
// replaced before it saw our request (it sends a new one at each entry of the keyboard) gives
// nothing at once: the newer one is asked then. Empty when the owner stalls.
std::string WlReadSelection(WlConnection& connection, const std::function<bool(int fd)>& receive,
                            const uint64_t& generation);

// Our texts on their way to readers.
class WlSends {
public:
    WlSends() = default;
    ~WlSends();
    WlSends(const WlSends&) = delete;
    WlSends& operator=(const WlSends&) = delete;

    // Writes `data` to `fd` (a reader's pipe, now ours to close) as it takes it.
    void Add(int fd, std::shared_ptr<const std::string> data);
    // For the event loop: the pipes that wait for more, and when the next is given up.
    void AddPollFds(std::vector<pollfd>& fds) const;
    TimePoint NextGiveUp() const;
    // Writes to the pipes that `fds` (with their revents) say take more, and gives up those
    // that took nothing for too long.
    void Pump(const std::vector<pollfd>& fds);

private:
    struct Send {
        int Fd = -1;
        std::shared_ptr<const std::string> Data;
        size_t Done = 0;
        TimePoint GiveUp;
    };
    void WriteSome(Send& s);

    std::vector<Send> m_sends;
};

} // namespace kt
