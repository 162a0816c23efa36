// Installing a large colour list: 20,000, 60,000 and 300,000 colours, all of one name (each gets a
// numbered key) or all of different names, through the default install (which also reads back the
// list the previous iteration wrote). In a temporary data folder.
#include "platform/colorlistinstaller.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace huewick;

std::vector<NamedColor> colors(long count, bool oneName) {
    std::vector<NamedColor> out;
    out.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        out.push_back(
            {"c" + std::to_string(i), oneName ? std::string("Violet") : "Violet " + std::to_string(i * 7),
             RGBAColor(static_cast<double>(i % 256) / 255.0, static_cast<double>(i / 256 % 256) / 255.0, 0.5),
             std::nullopt});
    return out;
}

void install(benchmark::State& state, bool oneName) {
    QTemporaryDir home;
    // NOLINTBEGIN(concurrency-mt-unsafe): set before each run, while the benchmark has no other thread
    setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    // NOLINTEND(concurrency-mt-unsafe)
    const auto list = colors(state.range(0), oneName);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop; `_` is unused
    for (auto _ : state) {
        const InstallOutcome outcome = ColorListInstaller().install(QStringLiteral("Huewick"), list);
        if (!outcome.value)
            state.SkipWithError(outcome.error.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InstallOneName(benchmark::State& state) {
    install(state, true);
}
void BM_InstallDistinctNames(benchmark::State& state) {
    install(state, false);
}

BENCHMARK(BM_InstallOneName)->Arg(20000)->Arg(60000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallDistinctNames)->Arg(20000)->Arg(60000)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
