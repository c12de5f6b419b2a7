// Costs of the switch pictures a start-up builds: the first frame of one switch (Setup, then the
// dial of the position shown), and the raster operations the pictures are made with.
#include "kt/graphics/Canvas.h"
#include "kt/ktswitch/GraphicsHelper.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <benchmark/benchmark.h>

namespace {

// Setup and one DrawSwitch: the body and one dial, as a switch's first paint builds them.
void BM_FirstDraw(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const bool hex = state.range(2) != 0;
    kt::TBitmap target;
    target.SetSize(w, h);
    kt::TktSwitchPainter painter;
    int position = 0;
    // Two colours in turn: Setup with the parameters of the pictures it holds has nothing to do.
    const kt::TColor colours[2] = {kt::clBtnFace, kt::clWindow};
    int turn = 0;
    for (auto _ : state) {
        painter.Setup(w, h, hex ? 16 : 10, colours[turn ^= 1], hex);
        painter.DrawSwitch(target.Canvas(), 0, 0, position);
        position = (position + 1) % (hex ? 16 : 10);
    }
}
BENCHMARK(BM_FirstDraw)
    ->ArgNames({"w", "h", "hex"})
    ->Args({40, 70, 0})
    ->Args({40, 70, 1})
    ->Args({200, 350, 1})
    ->Unit(benchmark::kMicrosecond);

// A w x w picture with a white band and a black disc on it, as the dials and the body have.
void Fill(kt::TBitmap& b, int w) {
    b.SetSize(w, w);
    kt::TCanvas& c = b.Canvas();
    c.Brush().SetColor(kt::clBlack);
    c.FillRect(kt::Rect(0, 0, w, w));
    c.Brush().SetColor(kt::clWhite);
    c.FillRect(kt::Rect(0, w / 2 - w / 8, w, w / 2 + w / 8));
    c.Brush().SetColor(kt::clRed);
    c.Ellipse(w / 4, w / 4, 3 * w / 4, 3 * w / 4);
}

void BM_SmoothBitmap(benchmark::State& state) {
    kt::TBitmap b;
    Fill(b, int(state.range(0)));
    for (auto _ : state) {
        kt::SmoothBitmap(b);
        benchmark::DoNotOptimize(b.ScanLine(0));
    }
}
BENCHMARK(BM_SmoothBitmap)->ArgName("w")->Arg(40)->Arg(200);

void BM_RotateBitmap(benchmark::State& state) {
    kt::TBitmap b;
    Fill(b, int(state.range(0)));
    int32_t angle = 30;
    for (auto _ : state) {
        kt::RotateBitmap(b, angle, 0);
        angle = -angle;
        benchmark::DoNotOptimize(b.ScanLine(0));
    }
}
BENCHMARK(BM_RotateBitmap)->ArgName("w")->Arg(40)->Arg(200);

void BM_TransposeBitmap(benchmark::State& state) {
    kt::TBitmap b;
    Fill(b, int(state.range(0)));
    for (auto _ : state) {
        kt::TransposeBitmap(b);
        benchmark::DoNotOptimize(b.ScanLine(0));
    }
}
BENCHMARK(BM_TransposeBitmap)->ArgName("w")->Arg(40)->Arg(200);

} // namespace
