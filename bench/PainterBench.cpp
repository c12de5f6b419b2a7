// Costs of building switch pictures and of drawing one switch, with the cost of merely moving
// the bytes that one DrawSwitch moves as the baseline.
#include "kt/ktswitch/ktSwitchPainter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void BM_Setup(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const bool hex = state.range(2) != 0;
    kt::TktSwitchPainter painter;
    // Two colours in turn: Setup with the parameters of the pictures it holds has nothing to do.
    const kt::TColor colours[2] = {kt::clBtnFace, kt::clWindow};
    int turn = 0;
    for (auto _ : state) {
        painter.Setup(w, h, hex ? 16 : 10, colours[turn ^= 1], hex);
        benchmark::DoNotOptimize(painter.Ready());
    }
}
BENCHMARK(BM_Setup)
    ->ArgNames({"w", "h", "hex"})
    ->Args({30, 50, 0})
    ->Args({30, 50, 1})
    ->Args({40, 70, 0})
    ->Args({40, 70, 1})
    ->Args({200, 350, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_DrawSwitch(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    kt::TktSwitchPainter painter;
    painter.Setup(w, h, 16, kt::clBtnFace, true);
    kt::TBitmap target;
    target.SetSize(w, h);
    int position = 0;
    for (auto _ : state) {
        painter.DrawSwitch(target.Canvas(), 0, 0, position);
        position = (position + 1) & 15;
    }
}
BENCHMARK(BM_DrawSwitch)->ArgNames({"w", "h"})->Args({30, 50})->Args({40, 70});

// Three W x H 24-bit pictures copied with memcpy: body to frame, dial cell, frame to target.
void BM_DrawSwitchBaseline(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0)) * size_t(state.range(1)) * 3;
    std::vector<uint8_t> a(bytes, 1), b(bytes), c(bytes, 2), d(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        std::memcpy(b.data(), c.data(), bytes);
        std::memcpy(d.data(), b.data(), bytes);
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSwitchBaseline)->ArgNames({"w", "h"})->Args({30, 50})->Args({40, 70});

} // namespace
