// virtual-pointer: a mouse for the end-to-end tests on wlroots compositors (sway), through the
// virtual-pointer protocol. Reads commands from stdin, one a line, and does each at once:
//   move X Y            the pointer to X, Y of the first output, in logical pixels
//   down|up|click B     a press, a release or both of the button B: left, right or middle
//   wheel|hwheel N      N notches of the wheel, down or right when positive (Wayland's sense)
// It stays until stdin ends, so that the seat keeps its pointer between commands.
#include "wlr-virtual-pointer-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Globals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
    wl_output* Output = nullptr;
    int Width = 0;
    int Height = 0;
};

void Mode(void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Globals*>(data)->Width = w;
        static_cast<Globals*>(data)->Height = h;
    }
}
int g_scale = 1;
void Scale(void*, wl_output*, int32_t s) {
    g_scale = s;
}
void Geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
              const char*, int32_t) {}
void Done(void*, wl_output*) {}
const wl_output_listener kOutput = {Geometry, Mode, Done, Scale, nullptr, nullptr};

void Global(void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !g->Seat)
        g->Seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
        g->Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (!std::strcmp(interface, wl_output_interface.name) && !g->Output) {
        g->Output = static_cast<wl_output*>(wl_registry_bind(r, name, &wl_output_interface, 2));
        wl_output_add_listener(g->Output, &kOutput, g);
    }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}

uint32_t Now() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// linux/input-event-codes.h
int ButtonCode(const std::string& name) {
    if (name == "left")
        return 0x110;
    if (name == "right")
        return 0x111;
    if (name == "middle")
        return 0x112;
    return -1;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual-pointer: no Wayland compositor\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {Global, GlobalRemove};
    wl_registry_add_listener(registry, &listener, &g);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!g.Manager || !g.Width) {
        std::fprintf(stderr, "virtual-pointer: the compositor has no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.Manager, g.Seat);
    wl_display_roundtrip(display);
    // Logical pixels of the output; its mode is in device ones.
    const int width = g.Width / g_scale, height = g.Height / g_scale;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string what;
        in >> what;
        if (what == "move") {
            int x = 0, y = 0;
            in >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), uint32_t(x), uint32_t(y),
                                                    uint32_t(width), uint32_t(height));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (what == "down" || what == "up" || what == "click") {
            std::string name;
            in >> name;
            const int code = ButtonCode(name);
            if (code < 0) {
                std::fprintf(stderr, "virtual-pointer: no button \"%s\"\n", name.c_str());
                return 1;
            }
            if (what != "up") {
                zwlr_virtual_pointer_v1_button(pointer, Now(), uint32_t(code),
                                               WL_POINTER_BUTTON_STATE_PRESSED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
            if (what != "down") {
                zwlr_virtual_pointer_v1_button(pointer, Now(), uint32_t(code),
                                               WL_POINTER_BUTTON_STATE_RELEASED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (what == "wheel" || what == "hwheel") {
            int notches = 0;
            in >> notches;
            const uint32_t axis = what == "wheel" ? WL_POINTER_AXIS_VERTICAL_SCROLL
                                                  : WL_POINTER_AXIS_HORIZONTAL_SCROLL;
            // As a mouse's wheel reports a notch: 15 degrees, one click.
            zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
            zwlr_virtual_pointer_v1_axis_discrete(pointer, Now(), axis,
                                                  wl_fixed_from_int(15 * notches), notches);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (!what.empty()) {
            std::fprintf(stderr, "virtual-pointer: unknown command \"%s\"\n", what.c_str());
            return 1;
        }
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
