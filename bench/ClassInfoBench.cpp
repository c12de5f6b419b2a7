// The class model at start-up: building the description of a control-sized class (40 own
// properties over a base of 20, five of them published late, as TControl's descendants do) and
// looking its properties up by name in the spelling a form stream gives.
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Component.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace kt;

class TRegBase : public TComponent {
    KT_CLASS(TRegBase, TComponent)
public:
    using TComponent::TComponent;
    std::array<int, 20> values{};
};

class TRegItem : public TRegBase {
    KT_CLASS(TRegItem, TRegBase)
public:
    using TRegBase::TRegBase;
    std::array<int, 40> own{};
    std::string caption;
};

std::string BaseName(int i) {
    return "BaseProperty" + std::to_string(i);
}
std::string OwnName(int i) {
    return "OwnProperty" + std::to_string(i);
}

const TClassInfo& TRegBase::StaticClass() {
    static const auto info = [] {
        TClassBuilder<TRegBase> b("TRegBase");
        for (int i = 0; i < 20; ++i) {
            b.Integer(
                BaseName(i), [i](const TRegBase& o) { return o.values[size_t(i)]; },
                [i](TRegBase& o, int v) { o.values[size_t(i)] = v; }, 0);
            if (i % 4 == 0)
                b.Unpublished();
        }
        return b.Build();
    }();
    return *info;
}

std::unique_ptr<const TClassInfo> BuildItem() {
    TClassBuilder<TRegItem> b("TRegItem");
    for (int i = 0; i < 40; ++i) {
        if (i % 8 == 0) {
            b.String(
                OwnName(i), [](const TRegItem& o) { return o.caption; },
                [](TRegItem& o, const std::string& v) { o.caption = v; });
        } else {
            b.Integer(
                OwnName(i), [i](const TRegItem& o) { return o.own[size_t(i)]; },
                [i](TRegItem& o, int v) { o.own[size_t(i)] = v; }, 0);
        }
        if (i % 8 == 4)
            b.Publish(BaseName(i / 2), 1);
    }
    return b.Build();
}

const TClassInfo& TRegItem::StaticClass() {
    static const auto info = BuildItem();
    return *info;
}

void BM_BuildClassInfo60(benchmark::State& state) {
    TRegBase::StaticClass();
    for (auto _ : state) {
        auto info = BuildItem();
        benchmark::DoNotOptimize(info->Properties().size());
    }
}
BENCHMARK(BM_BuildClassInfo60)->Unit(benchmark::kMicrosecond);

// Every declared name as declared, in upper case (as a hand-written stream may have it), and
// with a letter more (not there).
void BM_FindProperty60(benchmark::State& state) {
    const TClassInfo& info = TRegItem::StaticClass();
    std::vector<std::string> declared;
    for (int i = 0; i < 20; ++i)
        declared.push_back(BaseName(i));
    for (int i = 0; i < 40; ++i)
        declared.push_back(OwnName(i));
    std::vector<std::string> names;
    for (const std::string& n : declared) {
        std::string upper = n;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(n);
        names.push_back(upper);
        names.push_back(n + "X");
    }
    for (auto _ : state) {
        size_t found = 0;
        for (const std::string& n : names)
            found += info.FindProperty(n) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * names.size()));
}
BENCHMARK(BM_FindProperty60)->Unit(benchmark::kMicrosecond);

} // namespace
