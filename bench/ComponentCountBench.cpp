// Forms of many components on a headless screen: reading a form of 10,000 and 100,000 labels,
// edit boxes or switches and showing it up to its first frame ("ReadShow"), and freeing it
// ("Free"). Both should grow with the count and no faster: 100,000 labels read and shown in
// under 3 s and freed in under 1 s. BytesPerComponent (the heap the shown form holds, divided by
// the count) should stay flat as the count grows.
#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/forms/Forms.h"
#include "kt/ktswitch/ktRotarySwitch.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <string>

namespace kt {
namespace {

enum TKind : int { kLabel, kEdit, kSwitch };

// The binary form stream of a form holding `count` components of `kind` in a grid of 40 x 30
// places, each with its own name, text and tab order, as designers write them.
const std::string& ManyComponents(TKind kind, int count) {
    static std::map<std::pair<int, int>, std::string> made;
    std::string& stream = made[{kind, count}];
    if (!stream.empty())
        return stream;
    std::string text = "object Form1: TForm\n  Width = 800\n  Height = 600\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string at = "    Left = " + std::to_string(i % 40 * 20) +
                               "\n    Top = " + std::to_string(i / 40 % 30 * 20) + "\n";
        switch (kind) {
        case kLabel:
            text += "  object Label" + n + ": TLabel\n" + at + "    Caption = 'L" + n + "'\n";
            break;
        case kEdit:
            text += "  object Edit" + n + ": TEdit\n" + at + "    Width = 20\n    Height = 20\n" +
                    "    TabOrder = " + n + "\n    Text = 'E" + n + "'\n";
            break;
        case kSwitch:
            text += "  object Switch" + n + ": TktRotarySwitch\n" + at +
                    "    Width = 20\n    Height = 30\n    TabOrder = " + n + "\n";
            break;
        }
        text += "  end\n";
    }
    text += "end\n";
    stream = ObjectTextToBinary(text);
    return stream;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

struct THeadlessScreen {
    THeadlessScreen() {
        Application->SetPlatform(std::make_unique<HeadlessPlatform>());
        RegisterRotarySwitchClasses();
    }
    ~THeadlessScreen() { Application->SetPlatform(nullptr); }
};

TForm* ReadAndShow(const std::string& stream) {
    auto* form = new TForm(Application); // the application frees it, also when reading fails
    TReader reader(stream);
    reader.ReadRootComponent(form);
    form->Show();
    Application->ProcessMessages();
    return form;
}

void BM_ManyComponentsReadShow(benchmark::State& state) {
    const auto kind = TKind(state.range(0));
    const int count = int(state.range(1));
    const std::string& stream = ManyComponents(kind, count);
    THeadlessScreen screen;
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        TForm* form = ReadAndShow(stream);
        bytes = HeapInUse() - before;
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
    state.counters["BytesPerComponent"] = double(bytes) / count;
}

void BM_ManyComponentsFree(benchmark::State& state) {
    const auto kind = TKind(state.range(0));
    const int count = int(state.range(1));
    const std::string& stream = ManyComponents(kind, count);
    THeadlessScreen screen;
    for (auto _ : state) {
        state.PauseTiming();
        TForm* form = ReadAndShow(stream);
        state.ResumeTiming();
        delete form;
    }
}

void Counts(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind", "count"});
    for (int kind : {kLabel, kEdit, kSwitch})
        for (int count : {10000, 100000})
            b->Args({kind, count});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_ManyComponentsReadShow)->Apply(Counts);
BENCHMARK(BM_ManyComponentsFree)->Apply(Counts);

} // namespace
} // namespace kt
