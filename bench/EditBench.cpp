// The edit box with 1 KB, 100 KB and 1 MB of text, each step to the presented frame: a click
// near the start and near the end of the text (the caret and the view as the click leaves
// them), a double click, Home and End, Shift+Home and Shift+End, typing and erasing a character
// at the end, and pasting the whole text into an empty box. Every figure should stay flat as
// the text grows, but for pasting, which copies and measures the text it pastes.
#include "kt/controls/Controls.h"
#include "kt/forms/Edit.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace kt {
namespace {

std::string Text(size_t size) {
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::string s;
    while (s.size() < size)
        s += words;
    s.resize(size);
    return s;
}

// A headless window with a focused edit box of the demo's size holding `size` bytes of text.
struct TEditWindow {
    static constexpr int kLeft = 10, kTop = 10;
    HeadlessPlatform platform;
    std::unique_ptr<TWinControl> top;
    TEdit* edit = nullptr;

    explicit TEditWindow(size_t size) {
        TWindowSystem::Instance().SetPlatform(&platform);
        top = std::make_unique<TWinControl>(nullptr);
        top->SetBounds(0, 0, 200, 50);
        edit = NewComponent<TEdit>(top.get());
        edit->SetBounds(kLeft, kTop, 145, 21);
        edit->SetParent(top.get());
        edit->SetText(Text(size));
        top->HandleNeeded();
        edit->SetFocus();
        Pump();
    }
    ~TEditWindow() {
        top.reset();
        TWindowSystem::Instance().SetPlatform(nullptr);
    }
    WindowId Window() { return top->Host()->Window(); }
    void Pump() { TEventLoop::Instance().ProcessMessages(); }
    void Click(int x, uint16_t modifiers = 0) {
        platform.Click(Window(), MouseButtonId::Left, kLeft + x, kTop + 10, modifiers);
        Pump();
    }
    void Key(uint16_t key, uint16_t modifiers = 0) {
        platform.Key(Window(), key, modifiers);
        Pump();
    }
};

const std::vector<int64_t> kSizes = {1 << 10, 100 << 10, 1 << 20};

// Clicks at two places in turn, so each one moves the caret and repaints.
void BM_EditClick(benchmark::State& state) {
    TEditWindow w(size_t(state.range(0)));
    w.Key(state.range(1) ? VK_END : VK_HOME);
    bool left = false;
    for (auto _ : state) {
        w.Click(left ? 30 : 110);
        left = !left;
    }
    state.SetLabel(state.range(1) ? "end" : "start");
}
BENCHMARK(BM_EditClick)
    ->ArgNames({"bytes", "end"})
    ->ArgsProduct({kSizes, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_EditDoubleClick(benchmark::State& state) {
    TEditWindow w(size_t(state.range(0)));
    w.Key(VK_END);
    for (auto _ : state) {
        w.Click(70);
        w.Click(70, kModDouble);
    }
}
BENCHMARK(BM_EditDoubleClick)
    ->ArgNames({"bytes"})
    ->ArgsProduct({kSizes})
    ->Unit(benchmark::kMicrosecond);

// A pair of keys per iteration: the caret (and the view) goes to one end and back.
void BM_EditHomeEnd(benchmark::State& state) {
    TEditWindow w(size_t(state.range(0)));
    const uint16_t modifiers = state.range(1) ? kModShift : 0;
    for (auto _ : state) {
        w.Key(VK_HOME, modifiers);
        w.Key(VK_END, modifiers);
    }
    state.SetLabel(state.range(1) ? "shift" : "");
}
BENCHMARK(BM_EditHomeEnd)
    ->ArgNames({"bytes", "shift"})
    ->ArgsProduct({kSizes, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A character typed at the end and erased again.
void BM_EditTypeAtEnd(benchmark::State& state) {
    TEditWindow w(size_t(state.range(0)));
    w.Key(VK_END);
    for (auto _ : state) {
        w.platform.Type(w.Window(), "x");
        w.Pump();
        w.Key(VK_BACK);
    }
}
BENCHMARK(BM_EditTypeAtEnd)
    ->ArgNames({"bytes"})
    ->ArgsProduct({kSizes})
    ->Unit(benchmark::kMicrosecond);

// Pasting the text into the emptied box; emptying it (Ctrl+A, Delete) is timed too.
void BM_EditPaste(benchmark::State& state) {
    TEditWindow w(0);
    w.platform.SetClipboardText(Text(size_t(state.range(0))));
    for (auto _ : state) {
        w.Key('V', kModCtrl);
        w.Key('A', kModCtrl);
        w.Key(VK_DELETE);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EditPaste)->ArgNames({"bytes"})->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kt
