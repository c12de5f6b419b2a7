// fltk-startup ours|dials: an FLTK window of the demo's kind, with our panel of eight and our
// switch or with nine Fl_Dials in their place, that ends once its first frame is drawn and
// handed to the X server, and prints the time from KT_T0 (nanoseconds since the epoch, set by
// scripts/measure-toolkits.sh just before exec) and its peak resident memory.
#include "kt/fltk/Fl_Kt_Rotary_Switch.H"

#include <FL/Fl.H>
#include <FL/Fl_Dial.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

bool g_drawn = false;

class FirstFrameWindow : public Fl_Window {
public:
    using Fl_Window::Fl_Window;

protected:
    void draw() override {
        Fl_Window::draw();
        g_drawn = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    const bool ours = argc > 1 && std::strcmp(argv[1], "ours") == 0;
    FirstFrameWindow window(420, 120, "start-up");
    if (ours) {
        auto* sw = new Fl_Kt_Rotary_Switch(5, 5, 40, 70);
        sw->value(4);
        auto* panel = new Fl_Kt_Rotary_Switch_Panel(50, 5);
        panel->num_switches(8);
        panel->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
        panel->setting("104A022F");
    } else {
        for (int i = 0; i < 9; ++i) {
            auto* dial = new Fl_Dial(5 + i * 40, 5, i == 0 ? 40 : 30, i == 0 ? 70 : 50);
            dial->range(0, i == 0 ? 9 : 15);
        }
    }
    new Fl_Input(5, 90, 200, 24);
    window.end();
    window.show();
    // FLTK draws at the start of its next wait: flushed here, not in a wait that would block.
    while (!g_drawn) {
        Fl::wait();
        Fl::flush();
    }
    XSync(fl_display, False);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const char* t0 = std::getenv("KT_T0");
    const double ms = t0 ? double(std::chrono::nanoseconds(now).count() - std::atoll(t0)) / 1e6 : 0;
    std::printf("%.2f %ld\n", ms, PeakKiB());
    return 0;
}
