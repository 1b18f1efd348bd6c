// The play scene with all its screens: how long it takes to build and start, and what one
// steady frame on the menus and on the play screen costs, with heap allocations counted.
//   cmake --build build --target screens_bench && ./build/bench/flow/screens_bench

#include <benchmark/benchmark.h>


#include "bench/support/heap_allocations.h"
#include "common/level_file.h"
#include "flow/ManagerCanvas.h"
#include "flow/ScrollSnapRect.h"
#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/randoms.h"
#include "platform/headless/recording_audio_backend.h"
#include "platform/storage/memory_settings_store.h"
#include "scene/gameplay_scene.h"

namespace tabby {
namespace {

const std::vector<LevelData>& Levels() {
    static const std::vector<LevelData> levels = LoadLevelSet(TABBY_ASSETS_DIR).value();
    return levels;
}

class Game {
public:
    Game() {
        runtime.services().Provide<SettingsStore>(&store);
        runtime.services().Provide<RandomSource>(&random);
        runtime.services().Provide<WallClock>(&clock);
        runtime.SetAudioBackend(&audio);
        RegisterGamePlayScene(runtime, GamePlaySceneOptions{Levels(), ServiceLinks{}});
    }
    void Start() {
        runtime.scenes().LoadScene(kGamePlayScene);
        while (ManagerCanvas::Instance == nullptr || ManagerCanvas::Instance->Level.empty()) platform.RunFrames(1);
    }
    // Runs a screen change through the fade to its end.
    void Change(void (ManagerCanvas::*operation)()) {
        (ManagerCanvas::Instance->*operation)();
        platform.RunSeconds(0.6);
    }

    MemorySettingsStore store;
    ScriptedRandom random;
    ManualWallClock clock;
    RecordingAudioBackend audio;
    Runtime runtime;
    HeadlessPlatform platform{runtime};
};

void FrameCost(benchmark::State& state, Game& game) {
    game.platform.RunFrames(10);
    const long before = bench::HeapAllocations();
    for (auto _ : state) game.platform.RunFrames(1);
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_StartPlayScene(benchmark::State& state) {
    Levels();
    for (auto _ : state) {
        Game game;
        game.Start();
    }
}
BENCHMARK(BM_StartPlayScene)->Unit(benchmark::kMillisecond);

void BM_LevelListFrame(benchmark::State& state) {
    Game game;
    game.Start();
    game.Change(&ManagerCanvas::MenuGame);
    ManagerCanvas::Instance->MenuPackGame(1);
    game.platform.RunSeconds(0.6);
    FrameCost(state, game);
}
BENCHMARK(BM_LevelListFrame);

void BM_PlayScreenFrame(benchmark::State& state) {
    Game game;
    game.Start();
    game.Change(&ManagerCanvas::PlayNow);
    game.platform.RunSeconds(2);
    FrameCost(state, game);
}
BENCHMARK(BM_PlayScreenFrame);

}  // namespace
}  // namespace tabby

BENCHMARK_MAIN();
