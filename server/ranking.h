#pragma once
// The ranked order of every statistic, held in memory as an order-statistic tree so that
// a page, a player's position and the rows around a player cost O(log n + rows) however
// many players are ranked. Loaded whole from storage at start; the service updates it
// after each committed change, its own and other processes'. Higher values rank first; of equal values, the one reached
// earlier (smaller reached_seq) ranks first. Positions are 0-based.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "server/storage.h"

namespace tabby::server {

struct RankedEntry {
    int64_t position = 0;
    PlayerKey player = 0;
    int64_t value = 0;
};

class Ranking {
public:
    Ranking(const std::vector<StatisticId>& statistics, const std::vector<StatisticValue>& values);
    ~Ranking();

    bool Has(StatisticId statistic) const;
    std::optional<StatisticValue> Find(StatisticId statistic, PlayerKey player) const;
    std::optional<RankedEntry> Position(StatisticId statistic, PlayerKey player) const;
    std::vector<RankedEntry> Page(StatisticId statistic, int64_t start, int64_t count) const;
    // `count` rows with the player as near the middle as the ends of the board allow;
    // empty when the player has no value.
    std::vector<RankedEntry> Around(StatisticId statistic, PlayerKey player, int64_t count) const;
    // The board made of only these players (those with a value), positions counted among them.
    std::vector<RankedEntry> Among(StatisticId statistic, const std::vector<PlayerKey>& players) const;
    int64_t Size(StatisticId statistic) const;
    // Bumped by every Set on that statistic; lets callers cache pages.
    uint64_t Version(StatisticId statistic) const;

    // Keeps the value unless the board already holds one reached later (a larger
    // reached_seq) for that player: changes heard from other processes may arrive after
    // newer ones made here, and the newest must win whatever the order.
    void Set(const StatisticValue& value);
    // Takes the player off every board (a deleted account).
    void RemovePlayer(PlayerKey player);
    // Replaces every board with `values` (all of storage, read again).
    void Reload(const std::vector<StatisticValue>& values);
    // A fresh, increasing tie-break order for a value reached now.
    int64_t NextSeq() { return next_seq_.fetch_add(1); }

private:
    class Board;
    const Board& BoardOf(StatisticId statistic) const;

    std::map<StatisticId, std::unique_ptr<Board>> boards_;
    std::atomic<int64_t> next_seq_{1};
};

}  // namespace tabby::server
