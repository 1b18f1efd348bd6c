// Level set-up of a full 63-cell board, and one touch of the path rules, with heap
// allocations counted.
//   cmake --build build --target board_bench && ./build/bench/board/board_bench

#include <benchmark/benchmark.h>


#include "bench/support/heap_allocations.h"
#include "board/Manager.h"
#include "common/hint_string.h"
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/randoms.h"
#include "platform/storage/memory_settings_store.h"
#include "scene/gameplay_scene.h"

namespace tabby {
namespace {

// The whole board, row-major, solved row by row in a snake.
LevelData FullBoard() {
    LevelData level{1, {}, {}};
    std::vector<int> order;
    for (int i = 0; i < kBoardRows; ++i) {
        for (int j = 0; j < kBoardColumns; ++j) level.cells.push_back({i, j});
        for (int k = 0; k < kBoardColumns; ++k) order.push_back(i * kBoardColumns + (i % 2 == 0 ? k : kBoardColumns - 1 - k));
    }
    level.hint = FormatHintString(order);
    return level;
}

// The play scene with the full board as level 1, built and started.
class Board {
public:
    Board() {
        runtime.services().Provide<SettingsStore>(&store);
        runtime.services().Provide<RandomSource>(&random);
        runtime.services().Provide<WallClock>(&clock);
        RegisterGamePlayScene(runtime, GamePlaySceneOptions{{FullBoard()}, ServiceLinks{}});
        runtime.scenes().LoadScene(kGamePlayScene);
        platform.RunFrames(2);
        ManagerCanvas::Instance->objGamePlay->SetActive(true);
        platform.RunFrames(1);
    }
    Manager& manager() { return *Manager::Instance; }

    MemorySettingsStore store;
    SeededRandom random{7};
    ManualWallClock clock;
    Runtime runtime;
    HeadlessPlatform platform{runtime};
};

void BM_LoadLevel63(benchmark::State& state) {
    Board board;
    long allocated = 0;
    for (auto _ : state) {
        const long before = bench::HeapAllocations();
        board.manager().LoadLevel(1);
        allocated += bench::HeapAllocations() - before;
        state.PauseTiming();
        board.platform.RunFrames(1);  // the old instance goes at the end of the frame
        state.ResumeTiming();
    }
    state.counters["allocs/load"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadLevel63)->Unit(benchmark::kMicrosecond);

void BM_SetAddListTouch(benchmark::State& state) {
    Board board;
    board.manager().LoadLevel(1);
    board.platform.RunFrames(1);
    Manager& m = board.manager();
    // Walk the snake out to its far end and back by steps, one touch each; the last cell is
    // left out so the level is never won, and the walk turns before the start cell, so the
    // head stays shown (showing it again is the runtime's cost, undone at the next frame).
    std::vector<GameObject*> walk;
    for (size_t k = 0; k + 1 < m.ListObjHint.size(); ++k) walk.push_back(m.ListObjHint[k]);
    size_t at = 0;
    bool outward = true;
    auto touch = [&] {
        const size_t next = outward ? at + 1 : at - 1;
        m.SetAddList(walk[next]);
        at = next;
        if (at + 1 == walk.size()) outward = false;
        if (at == 1) outward = true;
    };
    // One lap out and back with a frame after each touch, as in play: every piece the walk
    // shows has been shown and has started.
    for (size_t k = 0; k < 2 * walk.size(); ++k) {
        touch();
        board.platform.RunFrames(1);
    }
    long allocated = 0;
    long touches = 0;
    for (auto _ : state) {
        const long before = bench::HeapAllocations();
        touch();
        allocated += bench::HeapAllocations() - before;
        ++touches;
    }
    if (m.BtnGrid.size() != at + 1) state.SkipWithError("the path did not follow the touches");
    state.counters["allocs/touch"] = benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(touches));
}
BENCHMARK(BM_SetAddListTouch)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tabby

BENCHMARK_MAIN();
