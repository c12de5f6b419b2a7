// input-method: an input method for the end-to-end tests on wlroots compositors (sway), through
// the input-method protocol (version 2). It takes no keys; it only sends text to the text input
// that has the seat's focus. Prints what the compositor tells it, one a line ("activate",
// "deactivate", "unavailable"), and reads commands from stdin, one a line:
//   commit TEXT         TEXT as typed text, once a text input is active (waits up to 10 s)
//   preedit TEXT        TEXT as the text being composed, with the cursor at its end
//   delete B A          deletes B bytes before the cursor and A after it
// It stays until stdin ends, so that the seat keeps its input method between commands.
#include "input-method-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

struct State {
    wl_seat* Seat = nullptr;
    zwp_input_method_manager_v2* Manager = nullptr;
    bool Active = false;        // as of the last done
    bool PendingActive = false; // since it
    bool Unavailable = false;
    uint32_t Done = 0; // the serial a commit names
};

void Global(void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
    auto* s = static_cast<State*>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !s->Seat)
        s->Seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, zwp_input_method_manager_v2_interface.name))
        s->Manager = static_cast<zwp_input_method_manager_v2*>(
            wl_registry_bind(r, name, &zwp_input_method_manager_v2_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}

void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void Activate(void* data, zwp_input_method_v2*) {
    static_cast<State*>(data)->PendingActive = true;
}
void Deactivate(void* data, zwp_input_method_v2*) {
    static_cast<State*>(data)->PendingActive = false;
}
void Surrounding(void*, zwp_input_method_v2*, const char*, uint32_t, uint32_t) {}
void Cause(void*, zwp_input_method_v2*, uint32_t) {}
void ContentType(void*, zwp_input_method_v2*, uint32_t, uint32_t) {}
void Done(void* data, zwp_input_method_v2*) {
    auto* s = static_cast<State*>(data);
    ++s->Done;
    if (s->Active != s->PendingActive)
        Say(s->PendingActive ? "activate" : "deactivate");
    s->Active = s->PendingActive;
}
void Unavailable(void* data, zwp_input_method_v2*) {
    static_cast<State*>(data)->Unavailable = true;
    Say("unavailable");
}
const zwp_input_method_v2_listener kListener = {Activate,    Deactivate, Surrounding, Cause,
                                                ContentType, Done,       Unavailable};

// Reads what the compositor sent within `ms`; false when the connection broke.
bool DispatchFor(wl_display* display, int ms) {
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    wl_display_flush(display);
    pollfd p{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
        if (wl_display_read_events(display) < 0)
            return false;
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

uint64_t NowMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "input-method: no Wayland compositor\n");
        return 1;
    }
    State s;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {Global, GlobalRemove};
    wl_registry_add_listener(registry, &listener, &s);
    wl_display_roundtrip(display);
    if (!s.Manager || !s.Seat) {
        std::fprintf(stderr, "input-method: the compositor has no input methods\n");
        return 1;
    }
    zwp_input_method_v2* im = zwp_input_method_manager_v2_get_input_method(s.Manager, s.Seat);
    zwp_input_method_v2_add_listener(im, &kListener, &s);
    wl_display_roundtrip(display);
    if (s.Unavailable)
        return 1;
    Say("ready");
    std::string pending; // of stdin, not yet a whole line
    bool open = true;
    while (open) {
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents && !DispatchFor(display, 0))
            return 1;
        if (!fds[1].revents)
            continue;
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            open = false;
        else
            pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const size_t space = line.find(' ');
            const std::string what = line.substr(0, space);
            const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
            if (what.empty())
                continue;
            const uint64_t giveUp = NowMs() + 10000;
            while (!s.Active && NowMs() < giveUp)
                if (!DispatchFor(display, 100))
                    return 1;
            if (!s.Active) {
                std::fprintf(stderr, "input-method: no text input became active\n");
                return 1;
            }
            if (what == "commit") {
                zwp_input_method_v2_commit_string(im, arg.c_str());
            } else if (what == "preedit") {
                zwp_input_method_v2_set_preedit_string(im, arg.c_str(), int32_t(arg.size()),
                                                       int32_t(arg.size()));
            } else if (what == "delete") {
                unsigned before = 0, after = 0;
                std::sscanf(arg.c_str(), "%u %u", &before, &after);
                zwp_input_method_v2_delete_surrounding_text(im, before, after);
            } else {
                std::fprintf(stderr, "input-method: unknown command \"%s\"\n", what.c_str());
                return 1;
            }
            zwp_input_method_v2_commit(im, s.Done);
            wl_display_roundtrip(display);
            Say("sent");
        }
    }
    zwp_input_method_v2_destroy(im);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
