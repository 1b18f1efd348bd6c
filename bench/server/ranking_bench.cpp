// The in-memory ranking at 1,000 and 1,000,000 ranked players: reads should stay flat.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "server/ranking.h"

namespace {

using tabby::server::PlayerKey;
using tabby::server::Ranking;
using tabby::server::StatisticValue;

constexpr tabby::server::StatisticId kStat = 1;

// One shared board per size; building a million-player board once is enough.
Ranking& Board(int64_t players) {
    // Boards are kept by player count until the process exits, so benchmarks of the same size
    // share one Ranking, and the scores BM_Update writes stay in it for whatever runs afterwards.
    static std::map<int64_t, std::unique_ptr<Ranking>> boards;
    auto& board = boards[players];
    if (!board) {
        // The fixed seed gives the same scores on every run. Values lie in 0 to 99999, so a
        // million players must share scores, about ten to each value.
        std::mt19937 random(1);
        std::vector<StatisticValue> values;
        values.reserve(static_cast<size_t>(players));
        for (PlayerKey p = 1; p <= players; ++p) values.push_back({kStat, p, static_cast<int64_t>(random() % 100000), p});
        board = std::make_unique<Ranking>(std::vector<tabby::server::StatisticId>{kStat}, values);
    }
    return *board;
}

void BM_TopPage(benchmark::State& state) {
    Ranking& ranking = Board(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ranking.Page(kStat, 0, 100));
}

void BM_DeepPage(benchmark::State& state) {
    Ranking& ranking = Board(state.range(0));
    // Half way down the board: 500 of 1,000 players or 500,000 of 1,000,000, so a full page of 100
    // still fits below it.
    int64_t start = state.range(0) / 2;
    for (auto _ : state) benchmark::DoNotOptimize(ranking.Page(kStat, start, 100));
}

void BM_AroundPlayer(benchmark::State& state) {
    Ranking& ranking = Board(state.range(0));
    std::mt19937 random(2);
    for (auto _ : state) {
        // The remainder is 0 to players - 1, and adding 1 gives exactly the keys Board filled in.
        PlayerKey player = 1 + static_cast<PlayerKey>(random() % static_cast<uint32_t>(state.range(0)));
        benchmark::DoNotOptimize(ranking.Around(kStat, player, 10));
    }
}

void BM_Update(benchmark::State& state) {
    Ranking& ranking = Board(state.range(0));
    std::mt19937 random(3);
    for (auto _ : state) {
        PlayerKey player = 1 + static_cast<PlayerKey>(random() % static_cast<uint32_t>(state.range(0)));
        // The player is already ranked, so this measures changing a score on a board of steady
        // size.
        ranking.Set({kStat, player, static_cast<int64_t>(random() % 100000), ranking.NextSeq()});
    }
}

BENCHMARK(BM_TopPage)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DeepPage)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AroundPlayer)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Update)->Arg(1000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
