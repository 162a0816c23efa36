// Reading and writing a saved-palette file of 1,000 palettes (about 12.5 MB).
#include "benchpalettes.h"
#include "persistence/jsoncodec.h"

#include <benchmark/benchmark.h>

namespace {

using namespace huewick;

void BM_EncodeThousandPalettes(benchmark::State& state) {
    const auto list = bench::generatedPalettes();
    // Declared outside the loop because each encoded result dies with its iteration; the same list
    // is encoded every time, so the last size multiplied by the iterations gives the total for the
    // throughput.
    std::size_t bytes = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop; `_` is unused
    for (auto _ : state) {
        auto encoded = JsonCodec::encodeSavedPalettes(list);
        bytes = encoded.value->size();
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeThousandPalettes)->Unit(benchmark::kMillisecond);

void BM_DecodeThousandPalettes(benchmark::State& state) {
    // Encoded once before timing starts, so the loop measures decoding alone; the string is held
    // here because the encoder's result is a temporary that ends with this statement.
    const std::string bytes = *JsonCodec::encodeSavedPalettes(bench::generatedPalettes()).value;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop; `_` is unused
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonCodec::decodeSavedPalettes(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeThousandPalettes)->Unit(benchmark::kMillisecond);

} // namespace
