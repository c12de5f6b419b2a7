// What an icon costs the start of a program: reading the demo's icon file (four 32-bit bitmaps
// of 16 to 64 pixels, as switch-render writes MAINICON) and, for comparison, a 256-pixel PNG.
#include "kt/graphics/Icon.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string IconFile(const std::vector<int>& sizes) {
    kt::TIcon icon;
    for (int size : sizes) {
        kt::TIconImage image;
        image.Width = image.Height = size;
        for (int i = 0; i < size * size; ++i)
            image.Pixels.push_back(i % 7 ? 0xFF000000u | uint32_t(i * 2654435761u >> 8) : 0u);
        icon.AddImage(image);
    }
    return icon.SaveToStream();
}

void BM_IconLoad(benchmark::State& state, std::vector<int> sizes) {
    const std::string file = IconFile(sizes);
    for (auto _ : state) {
        kt::TIcon icon;
        icon.LoadFromStream(file);
        benchmark::DoNotOptimize(icon.Images().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK_CAPTURE(BM_IconLoad, demo_sizes, std::vector<int>{16, 32, 48, 64})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IconLoad, png_256, std::vector<int>{256})->Unit(benchmark::kMicrosecond);

} // namespace
