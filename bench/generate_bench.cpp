// Palette generation speed: one palette of the default source, and 64 varied sources.
#include "palette/palettegenerator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using huewick::PaletteGenerator;
using huewick::RGBAColor;

void BM_GenerateDefault(benchmark::State& state) {
    const RGBAColor source = *RGBAColor::fromHex("#6E56CF");
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop; `_` is unused
    for (auto _ : state)
        benchmark::DoNotOptimize(PaletteGenerator::generate(source));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateDefault);

// 64 fixed sources spread over hue, lightness and chroma: grays, pastels, deep and saturated
// colours, so the gamut search and both correction loops run as they do for real picks.
std::vector<RGBAColor> variedSources() {
    std::vector<RGBAColor> out;
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 64; ++i) {
        if (i % 16 == 0) {
            const double g = i / 63.0;
            out.emplace_back(g, g, g, 1);
        } else {
            out.emplace_back(next(), next(), next(), 1);
        }
    }
    return out;
}

void BM_GenerateVaried(benchmark::State& state) {
    const std::vector<RGBAColor> sources = variedSources();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop; `_` is unused
    for (auto _ : state)
        for (const RGBAColor& source : sources)
            benchmark::DoNotOptimize(PaletteGenerator::generate(source));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(sources.size()));
    // Time per palette, in the same unit as BM_GenerateDefault.
    state.counters["per_palette"] =
        benchmark::Counter(static_cast<double>(state.iterations() * sources.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateVaried);

} // namespace
