// Reading and writing a saved-palette file of 1,000 palettes (about 12.5 MB).
#include "palette/palettegenerator.h"
#include "persistence/jsoncodec.h"

#include <benchmark/benchmark.h>

namespace {

using namespace huewick;

std::vector<SavedPalette> thousandPalettes() {
    std::vector<SavedPalette> list;
    for (int i = 0; i < 1000; ++i) {
        const RGBAColor source((i * 37 % 256) / 255.0, (i * 91 % 256) / 255.0, (i * 53 % 256) / 255.0);
        const GeneratedPalette p = PaletteGenerator::generate(source);
        Uuid id;
        id.bytes[14] = static_cast<std::uint8_t>(i >> 8);
        id.bytes[15] = static_cast<std::uint8_t>(i);
        list.push_back(
            {id, p.sourceName, *JsonCodec::parseDate("2025-01-15T09:30:00Z"), source, p.exportColors()});
    }
    return list;
}

void BM_EncodeThousandPalettes(benchmark::State& state) {
    const auto list = thousandPalettes();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = JsonCodec::encodeSavedPalettes(list);
        bytes = encoded.value->size();
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeThousandPalettes)->Unit(benchmark::kMillisecond);

void BM_DecodeThousandPalettes(benchmark::State& state) {
    const std::string bytes = *JsonCodec::encodeSavedPalettes(thousandPalettes()).value;
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonCodec::decodeSavedPalettes(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeThousandPalettes)->Unit(benchmark::kMillisecond);

} // namespace
