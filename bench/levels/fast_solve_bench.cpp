// The fast solver over all 240 committed levels, counting up to tabby-levels' default
// limit. Target: well under one second in total. Reports the slowest level as counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "common/level_file.h"
#include "tools/solver/fast_solver.h"

namespace {

const std::vector<tabby::LevelData>& Levels() {
    // Loaded once, on the first call; later calls return the same levels. A failed load ends the
    // process, as there is no benchmark state here to report it to.
    static const std::vector<tabby::LevelData> levels = [] {
        auto loaded = tabby::LoadLevelSet(TABBY_ASSETS_DIR);
        if (!loaded) {
            std::cerr << loaded.error() << "\n";
            std::exit(1);
        }
        return std::move(loaded).value();
    }();
    return levels;
}

void BM_FastSolveAllLevels(benchmark::State& state) {
    const tabby::FastSolveOptions options{1000, 0};
    int slowestLevel = 0;
    double slowestSeconds = 0;
    std::int64_t nodes = 0;
    for (auto _ : state) {
        // Starts again in each pass and so ends as the total of one pass, while the slowest time
        // is kept across all passes.
        nodes = 0;
        for (const tabby::LevelData& level : Levels()) {
            const auto started = std::chrono::steady_clock::now();
            auto report = tabby::FastSolve(level.cells, options);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // Keeps the compiler from dropping work on a result that is barely used.
            benchmark::DoNotOptimize(report);
            nodes += report.value().nodes;
            if (seconds > slowestSeconds) {
                slowestSeconds = seconds;
                slowestLevel = level.number;
            }
        }
    }
    state.counters["slowest_level"] = slowestLevel;
    state.counters["slowest_ms"] = slowestSeconds * 1000;
    state.counters["nodes"] = static_cast<double>(nodes);
    // The flag multiplies the one-pass total by the number of passes before dividing by the time:
    // 1,000 nodes a pass, over 10 passes in 2 seconds, give 5,000 a second.
    state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FastSolveAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
