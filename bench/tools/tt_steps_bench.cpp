// The path solver's search speed: steps (calls of Try) per second on the largest committed
// level, with the whole budget spent, so the count is the budget plus the few steps the
// open levels of the search make past it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "board/Manager.h"
#include "common/level_file.h"
#include "host/runtime.h"
#include "scene/levels/level_objects.h"
#include "tools/tt/TT.h"

namespace {

const tabby::LevelData& LargestLevel() {
    static const tabby::LevelData largest = [] {
        auto loaded = tabby::LoadLevelSet(TABBY_ASSETS_DIR);
        if (!loaded) {
            std::cerr << loaded.error() << "\n";
            std::exit(1);
        }
        tabby::LevelData best = loaded.value().front();
        for (const tabby::LevelData& level : loaded.value()) {
            if (level.cells.size() > best.cells.size()) best = level;
        }
        return best;
    }();
    return largest;
}

void BM_SolverSteps(benchmark::State& state) {
    const tabby::LevelData& level = LargestLevel();
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<tabby::Runtime>();
        tabby::GameObject* holder = runtime->CreateObject("Levels");
        holder->SetActive(false);
        holder->AddComponent<tabby::Manager>()->objLevel = tabby::BuildLevelObjects(*runtime, {level});
        tabby::Transform* grid = runtime->CreateObject("SolverLevel")->transform();
        auto* solver = runtime->CreateObject("PathSolver")->AddComponent<tabby::TT>();
        solver->numerTry = static_cast<int>(state.range(0));
        solver->transGrid = solver->transBtn = grid;
        state.ResumeTiming();
        runtime->RunFrame(1.0 / 60);  // the solver runs when it first becomes active
        state.PauseTiming();
        steps += solver->countTT;
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["level"] = level.number;
    state.counters["cells"] = static_cast<double>(level.cells.size());
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverSteps)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
