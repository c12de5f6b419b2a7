// The switch panel: configuring and arranging the demo's panel, repainting it against a memcpy
// of its pixels, and how costs grow with the number of switches (8, 64, 1,000, 4,096): loading
// from a stream and showing, a full repaint, writing a whole new Setting, one click to the
// presented frame. "per_switch" is the time divided by the number of switches.
//
// The window is as wide as the panel, but no wider than the headless platform makes windows
// (16,384 pixels): the panels of 1,000 and 4,096 switches are wider, so their repaint draws the
// 511 switches that show, and "per_shown" divides by those.
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/controls/Controls.h"
#include "kt/ktswitch/ktRotarySwitch.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kt {

// The root that a panel's stream is read into.
class TBenchPanelHolder : public TWinControl {
    KT_CLASS(TBenchPanelHolder, TWinControl)
public:
    using TWinControl::TWinControl;
    TktRotarySwitchPanel* Panel1 = nullptr;
    std::string edit; // what the demo's handler would show
    void Panel1Change(TObject*) { edit = Panel1->Setting(); }
};

const TClassInfo& TBenchPanelHolder::StaticClass() {
    using C = TBenchPanelHolder;
    static const auto info = TClassBuilder<C>("TBenchPanelHolder")
                                 .Field("Panel1", &C::Panel1)
                                 .Method("Panel1Change", &C::Panel1Change)
                                 .Build();
    return *info;
}

namespace {

std::string Digits(int n, int shift) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "0123456789ABCDEF"[(i + shift) % 16];
    return s;
}

// The demo's panel with n switches, as a binary form stream.
std::string PanelStream(int n, bool handler) {
    return ObjectTextToBinary("object Holder: TBenchPanelHolder\n"
                              "  object Panel1: TktRotarySwitchPanel\n"
                              "    Labels.Font.Height = -11\n"
                              "    Labels.Font.Name = 'MS Sans Serif'\n"
                              "    NumSwitches = " +
                              std::to_string(n) + "\n" +
                              (handler ? "    OnChange = Panel1Change\n" : "") + "    Setting = '" +
                              Digits(n, 0) +
                              "'\n"
                              "    Switches.SwitchMode = smHexadecimal\n"
                              "  end\n"
                              "end\n");
}

// A headless window holding a panel read from its stream.
struct TPanelWindow {
    HeadlessPlatform platform;
    std::unique_ptr<TBenchPanelHolder> holder;

    explicit TPanelWindow(const std::string& stream) {
        TWindowSystem::Instance().SetPlatform(&platform);
        holder = std::make_unique<TBenchPanelHolder>(nullptr);
        ReadComponentFromStream(stream, holder.get());
        Show();
    }
    ~TPanelWindow() {
        holder.reset();
        TWindowSystem::Instance().SetPlatform(nullptr);
    }
    void Show() {
        holder->SetBounds(0, 0, WindowWidth(), 120);
        holder->HandleNeeded();
        TEventLoop::Instance().ProcessMessages();
        // The panel arranged itself on its window: make the window fit it.
        holder->SetBounds(0, 0, WindowWidth(), Panel().Height());
        TEventLoop::Instance().ProcessMessages();
    }
    TktRotarySwitchPanel& Panel() { return *holder->Panel1; }
    int WindowWidth() {
        return std::min(
            {Panel().Width(), TControl::kMaxWindowExtent, HeadlessPlatform::kLargestWindow});
    }
    WindowId Window() { return holder->Host()->Window(); }
    int Shown() {
        int shown = 0;
        for (int i = 0; i < Panel().SwitchCount(); ++i)
            shown += !Panel().Switch(i)->VisibleWindowRect().IsEmpty();
        return shown;
    }
};

void PerSwitch(benchmark::State& state, int n) {
    state.counters["per_switch"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const std::vector<int64_t> kCounts = {8, 64, 1000, 4096};

void BM_PanelDemoConfigureArrange(benchmark::State& state) {
    TPanelWindow w(PanelStream(8, false));
    bool visible = false;
    for (auto _ : state) {
        // A label setting re-configures (one Setup, eight switches) and re-arranges.
        w.Panel().Labels().SetNumbersVisible(visible);
        visible = !visible;
    }
}
BENCHMARK(BM_PanelDemoConfigureArrange)->Unit(benchmark::kMicrosecond);

void BM_PanelDemoRepaint(benchmark::State& state) {
    TPanelWindow w(PanelStream(8, false));
    for (auto _ : state) {
        w.Panel().Invalidate();
        TEventLoop::Instance().ProcessMessages();
    }
    state.counters["pixels"] = w.Panel().Width() * w.Panel().Height();
}
BENCHMARK(BM_PanelDemoRepaint)->Unit(benchmark::kMicrosecond);

// The bytes of the demo panel's area, copied once.
void BM_PanelDemoRepaintBaseline(benchmark::State& state) {
    TPanelWindow w(PanelStream(8, false));
    const size_t bytes = size_t(w.Panel().Width()) * size_t(w.Panel().Height()) * 3;
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanelDemoRepaintBaseline)->Unit(benchmark::kMicrosecond);

void BM_PanelLoadAndShow(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string stream = PanelStream(n, true);
    for (auto _ : state) {
        TPanelWindow w(stream);
        benchmark::DoNotOptimize(w.Panel().Width());
    }
    PerSwitch(state, n);
}
BENCHMARK(BM_PanelLoadAndShow)->ArgsProduct({kCounts})->Unit(benchmark::kMillisecond);

void BM_PanelRepaint(benchmark::State& state) {
    const int n = int(state.range(0));
    TPanelWindow w(PanelStream(n, false));
    for (auto _ : state) {
        w.Panel().Invalidate();
        TEventLoop::Instance().ProcessMessages();
    }
    PerSwitch(state, n);
    state.counters["per_shown"] =
        benchmark::Counter(double(w.Shown()), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_PanelRepaint)->ArgsProduct({kCounts})->Unit(benchmark::kMicrosecond);

// Every digit changes; the handler copies Setting as the demo's does, or there is none.
void BM_PanelWriteSetting(benchmark::State& state) {
    const int n = int(state.range(0));
    TPanelWindow w(PanelStream(n, state.range(1) != 0));
    const std::string values[2] = {Digits(n, 1), Digits(n, 0)};
    int which = 0;
    for (auto _ : state) {
        w.Panel().SetSetting(values[which]);
        which ^= 1;
    }
    PerSwitch(state, n);
}
BENCHMARK(BM_PanelWriteSetting)
    ->ArgNames({"n", "handler"})
    ->ArgsProduct({kCounts, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A left then a right click on a switch that shows, each handled and presented.
void BM_PanelClickToFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    TPanelWindow w(PanelStream(n, true));
    TktRotarySwitch* sw = w.Panel().Switch(std::min(n - 1, 500));
    sw->SetPosition(7);
    TEventLoop::Instance().ProcessMessages();
    const TPoint at = sw->ClientToWindow({10, 20});
    bool up = true;
    for (auto _ : state) {
        w.platform.Click(w.Window(), up ? MouseButtonId::Left : MouseButtonId::Right, at.X, at.Y);
        TEventLoop::Instance().ProcessMessages();
        up = !up;
    }
    state.counters["presents"] = w.platform.Find(w.Window())->PresentCount;
}
BENCHMARK(BM_PanelClickToFrame)->ArgsProduct({kCounts})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kt
