// What finding the demo's two fonts costs the start of a program: answered from the record an
// earlier run left, and through fontconfig, its configuration loaded as a first start loads it.
#include "kt/graphics/FontResolutionCache.h"
#include "kt/graphics/FontconfigResolver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void FindDemoFonts(const std::string& directory) {
    kt::TFontconfigResolver fontconfig;
    kt::TFontResolutionCache cache(directory, fontconfig);
    benchmark::DoNotOptimize(cache.Resolve({"Liberation Sans", false, false}));
    benchmark::DoNotOptimize(cache.Resolve({"DejaVu Sans", false, false}));
}

void BM_FontLookup(benchmark::State& state, bool recorded) {
    std::string directory;
    if (recorded) {
        directory = (std::filesystem::temp_directory_path() / "kt-font-bench-XXXXXX").string();
        if (!mkdtemp(directory.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        FindDemoFonts(directory); // the earlier run
    }
    for (auto _ : state)
        FindDemoFonts(directory);
    if (recorded)
        std::filesystem::remove_all(directory);
}
BENCHMARK_CAPTURE(BM_FontLookup, from_record, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FontLookup, through_fontconfig, false)->Unit(benchmark::kMicrosecond);

} // namespace
