// Our widgets in FLTK against FLTK's own Fl_Dial, in the same run, on X11 (under a private
// display: scripts/under-display.sh build/bin/kt_fltk_bench):
//   Repaint   one switch stepped and drawn to the window, against an Fl_Dial stepped and drawn;
//             Blank: the floor of a widget that draws nothing
//   Window    a window with our panel of eight and one switch made, shown and drawn, against
//             the same window with nine Fl_Dials; "rss_per_window" is the memory each window
//             made and kept adds
#include <benchmark/benchmark.h>

#include "kt/fltk/Fl_Kt_Rotary_Switch.H"

#include <FL/Fl.H>
#include <FL/Fl_Dial.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

long RssBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4096;
}

// Drawn and handed to the X server, which has done it.
void Drawn() {
    Fl::flush();
    XSync(fl_display, False);
}

template <class W> void Repaint(benchmark::State& state, W* widget, Fl_Window& window) {
    window.end();
    window.show();
    Drawn();
    int i = 0;
    for (auto _ : state) {
        widget->value(++i % 10);
        widget->redraw();
        Drawn();
    }
}

void BM_Repaint_FlKtRotarySwitch(benchmark::State& state) {
    Fl_Window window(60, 90);
    auto* sw = new Fl_Kt_Rotary_Switch(10, 10, 40, 70);
    Repaint(state, sw, window);
}
BENCHMARK(BM_Repaint_FlKtRotarySwitch);

// The floor: FLTK drawing a widget that draws nothing, and the X server's round trip.
class Blank : public Fl_Widget {
public:
    Blank(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
    void value(int) {}

protected:
    void draw() override {}
};

void BM_Repaint_Blank(benchmark::State& state) {
    Fl_Window window(60, 90);
    auto* blank = new Blank(10, 10, 40, 70);
    Repaint(state, blank, window);
}
BENCHMARK(BM_Repaint_Blank);

void BM_Repaint_FlDial(benchmark::State& state) {
    Fl_Window window(60, 90);
    auto* dial = new Fl_Dial(10, 10, 40, 70);
    dial->range(0, 9);
    dial->step(1);
    Repaint(state, dial, window);
}
BENCHMARK(BM_Repaint_FlDial);

std::unique_ptr<Fl_Window> MakeWindow(bool ours) {
    auto window = std::make_unique<Fl_Window>(400, 100);
    if (ours) {
        auto* sw = new Fl_Kt_Rotary_Switch(5, 5, 40, 70);
        sw->value(4);
        auto* panel = new Fl_Kt_Rotary_Switch_Panel(50, 5);
        panel->num_switches(8);
        panel->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
        panel->setting("104A022F");
    } else {
        for (int i = 0; i < 9; ++i) {
            auto* dial = new Fl_Dial(5 + i * 35, 5, 30, 50);
            dial->range(0, i == 0 ? 9 : 15);
            dial->step(1);
        }
    }
    window->end();
    window->show();
    Drawn();
    return window;
}

void Window(benchmark::State& state, bool ours) {
    for (auto _ : state)
        MakeWindow(ours);
    constexpr int n = 20;
    std::vector<std::unique_ptr<Fl_Window>> kept;
    const long before = RssBytes();
    for (int i = 0; i < n; ++i)
        kept.push_back(MakeWindow(ours));
    state.counters["rss_per_window"] = double(RssBytes() - before) / n;
}

void BM_Window_OurPanelAndSwitch(benchmark::State& state) {
    Window(state, true);
}
BENCHMARK(BM_Window_OurPanelAndSwitch)->Unit(benchmark::kMicrosecond);

void BM_Window_NineFlDials(benchmark::State& state) {
    Window(state, false);
}
BENCHMARK(BM_Window_NineFlDials)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    fl_open_display();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
