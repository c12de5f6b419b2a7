// Form streams: reading and instantiating a form of 100 components with 10 properties each,
// and converting the largest text form of the corpus to binary.
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace kt;

enum TBenchKind : uint8_t { bkOne, bkTwo, bkThree };
// The table is built on the first call and shared afterwards. The names stand in the order of the
// enumerators, so bkThree, whose value is 2, is the third.
const TTypeInfo& BenchKindType() {
    static const TTypeInfo t = MakeEnumType("TBenchKind", {"bkOne", "bkTwo", "bkThree"});
    return t;
}

class TBenchItem : public TComponent {
    KT_CLASS(TBenchItem, TComponent)
public:
    using TComponent::TComponent;
    // The starting values here and below equal the defaults StaticClass gives the builder (0,
    // true, bkOne, clBtnFace). Change both together, or an item whose stream omits a property
    // would disagree with its declared default.
    int left = 0, top = 0, width = 0, height = 0, position = 0;
    bool enabled = true, visible = true;
    TBenchKind kind = bkOne;
    TColor color = clBtnFace;
    std::string caption;
};

class TBenchForm : public TComponent {
    KT_CLASS(TBenchForm, TComponent)
public:
    using TComponent::TComponent;
};

// Makes a getter and a setter for one data member. The lambdas hold the member pointer by value,
// so they stay usable after this call returns.
template <class F> auto Field(F TBenchItem::*member) {
    return std::make_pair([member](const TBenchItem& i) { return i.*member; },
                          [member](TBenchItem& i, F v) { i.*member = v; });
}

const TClassInfo& TBenchItem::StaticClass() {
    static const auto info = [] {
        TClassBuilder<TBenchItem> b("TBenchItem");
        // The first pair is spelled out to fix the element type; the braced ones after it convert
        // to that type.
        for (auto [name, member] : {std::pair{"Left", &TBenchItem::left},
                                    {"Top", &TBenchItem::top},
                                    {"Width", &TBenchItem::width},
                                    {"Height", &TBenchItem::height},
                                    {"Position", &TBenchItem::position}}) {
            auto [get, set] = Field(member);
            b.Integer(name, get, set, 0);
        }
        for (auto [name, member] :
             {std::pair{"Enabled", &TBenchItem::enabled}, {"Visible", &TBenchItem::visible}}) {
            auto [get, set] = Field(member);
            b.Boolean(name, get, set, true);
        }
        auto [getKind, setKind] = Field(&TBenchItem::kind);
        b.Enum("Kind", BenchKindType(), getKind, setKind, std::optional(bkOne));
        auto [getColor, setColor] = Field(&TBenchItem::color);
        b.Color("Color", getColor, setColor, clBtnFace);
        auto [getCaption, setCaption] = Field(&TBenchItem::caption);
        b.String("Caption", getCaption, setCaption);
        auto info = b.Build();
        // Runs inside the static's initializer, so the class is registered once, however often
        // StaticClass is called.
        RegisterClass(*info);
        return info;
    }();
    return *info;
}

const TClassInfo& TBenchForm::StaticClass() {
    static const auto info = TClassBuilder<TBenchForm>("TBenchForm").Build();
    return *info;
}

std::string HundredComponents() {
    // Called for its side effect: it registers TBenchItem, which the reader must find by the name
    // in the stream before it can create one.
    TBenchItem::StaticClass();
    std::string text = "object Form1: TBenchForm\n";
    for (int i = 0; i < 100; ++i) {
        std::string n = std::to_string(i);
        // Each item sets all ten properties. Top is the index with a 0 appended: item 7 gets Left
        // 7 and Top 70.
        text += "  object Item" + n + ": TBenchItem\n    Left = " + n + "\n    Top = " + n +
                "0\n    Width = 75\n    Height = 25\n    Position = " + n +
                "\n    Enabled = False\n    Visible = False\n    Kind = bkThree\n"
                "    Color = clWindow\n    Caption = 'Item number " +
                n + "'\n  end\n";
    }
    return ObjectTextToBinary(text + "end\n");
}

void BM_ReadForm100x10(benchmark::State& state) {
    const std::string stream = HundredComponents();
    for (auto _ : state) {
        // A new root for each pass, so that components don't pile up from one to the next; its
        // destruction falls within the timed loop too.
        TBenchForm form(nullptr);
        ReadComponentFromStream(stream, &form);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.SetBytesProcessed(int64_t(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReadForm100x10)->Unit(benchmark::kMicrosecond);

std::string LargestTextForm() {
    namespace fs = std::filesystem;
    const char* dir = std::getenv("KT_FORM_CORPUS");
    fs::path text = fs::path(dir ? dir : KT_SOURCE_DIR "/tests/corpus/forms") / "text";
    fs::path largest;
    if (fs::exists(text)) {
        for (const auto& e : fs::directory_iterator(text)) {
            // The empty test comes first because file_size throws for an empty path. Of files
            // equal in size, the first one met stays.
            if (largest.empty() || fs::file_size(e.path()) > fs::file_size(largest))
                largest = e.path();
        }
    }
    // With no file found the path is empty, the open fails and the result is an empty string,
    // which the benchmark reports as an error.
    std::ifstream in(largest, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_TextToBinaryLargestCorpusFile(benchmark::State& state) {
    const std::string text = LargestTextForm();
    if (text.empty()) {
        state.SkipWithError("corpus not found (set KT_FORM_CORPUS)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectTextToBinary(text));
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_TextToBinaryLargestCorpusFile)->Unit(benchmark::kMicrosecond);

} // namespace
