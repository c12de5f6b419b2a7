// Scaling to the screen's resolution: reading the demo window at 96 (no scaling), 144 and 192
// pixels per inch, alone ("read": the stream, the scaling, the switch's pictures built in
// Loaded) and up to its first frame ("show": windows, the panel's switches and pictures,
// painting); and the rescale of the demo's panel alone, shown, to twice its size and back.
#include "Unit2.h"
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kt {
namespace {

// The application on a headless screen of `pixelsPerInch`; forms and platform go at the end.
struct TScreenOf {
    explicit TScreenOf(int pixelsPerInch) {
        auto headless = std::make_unique<HeadlessPlatform>();
        headless->SetPixelsPerInch(pixelsPerInch);
        Application->SetPlatform(std::move(headless));
    }
    ~TScreenOf() {
        Application->SetPlatform(nullptr);
        Form2 = nullptr;
    }
};

void BM_DemoFormRead(benchmark::State& state) {
    TScreenOf screen(int(state.range(0)));
    for (auto _ : state) {
        TForm2 form(nullptr);
        form.ReadFormResource();
        benchmark::DoNotOptimize(form.ktRotarySwitch1->Width());
    }
}
BENCHMARK(BM_DemoFormRead)->Arg(96)->Arg(144)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_DemoFormShow(benchmark::State& state) {
    TScreenOf screen(int(state.range(0)));
    for (auto _ : state) {
        Application->CreateForm(Form2);
        Form2->Show();
        Application->ProcessMessages();
        Application->DestroyForms();
    }
}
BENCHMARK(BM_DemoFormShow)->Arg(96)->Arg(144)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_PanelChangeScale(benchmark::State& state) {
    TScreenOf screen(96);
    Application->CreateForm(Form2);
    Form2->Show();
    Application->ProcessMessages();
    TktRotarySwitchPanel& panel = *Form2->ktRotarySwitchPanel1;
    bool up = true;
    for (auto _ : state) {
        // The template's height, then its width, each re-configure (a painter Setup at the new
        // size) and re-arrange the panel with its scaled margins and label font.
        if (up)
            panel.ChangeScale(2, 1);
        else
            panel.ChangeScale(1, 2);
        up = !up;
    }
    state.SetLabel("alternately 2/1 and 1/2");
}
BENCHMARK(BM_PanelChangeScale)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kt
