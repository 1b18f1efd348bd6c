/*
 * Keeps one board per statistic, each pairing a sorted tree of keys with a map from player to
 * current key. The map finds the key to remove or to rank, and the tree converts between keys and
 * positions. Set, RemovePlayer and Reload lock a board exclusively, while readers share its lock.
 * Only the constructor adds boards, so boards_ itself is read without a lock.
 */
#include "server/ranking.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace tabby::server {

namespace {

// (−value, reached_seq, player): ascending order is the board's order.
using Key = std::tuple<int64_t, int64_t, PlayerKey>;
using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;

// Values 50 and 30 become -50 and -30, so the higher sorts first. The player comes last to keep
// keys distinct when value and sequence are equal.
Key KeyOf(int64_t value, int64_t reached_seq, PlayerKey player) { return {-value, reached_seq, player}; }

RankedEntry EntryOf(const Key& key, int64_t position) { return {position, std::get<2>(key), -std::get<0>(key)}; }

}  // namespace

// The tree and the map hold the same keys, one for each ranked player. The methods take no lock
// themselves: the caller holds the mutex, exclusively for Put and Erase.
class Ranking::Board {
public:
    mutable std::shared_mutex mutex;
    Tree tree;
    std::unordered_map<PlayerKey, Key> keys;
    // Also grows when Erase removes a row and on Reload; a Put that is ignored leaves it alone.
    uint64_t version = 0;

    // With sequence 7 held, an arriving 5 or a repeated 7 is dropped even if its value is higher,
    // while 9 replaces the row even with a lower value.
    void Put(int64_t value, int64_t reached_seq, PlayerKey player) {
        auto it = keys.find(player);
        if (it != keys.end()) {
            if (std::get<1>(it->second) >= reached_seq) return;  // holds a newer one already
            // The old key must leave the tree before the map forgets it, or the player would be
            // ranked twice.
            tree.erase(it->second);
        }
        Key key = KeyOf(value, reached_seq, player);
        tree.insert(key);
        keys[player] = key;
        ++version;
    }

    void Erase(PlayerKey player) {
        auto it = keys.find(player);
        if (it == keys.end()) return;
        tree.erase(it->second);
        keys.erase(it);
        ++version;
    }

    // A start outside the board or a count of zero or less gives no rows, and a page past the end
    // is cut: with 10 rows, start 8 and count 5 give positions 8 and 9.
    std::vector<RankedEntry> Slice(int64_t start, int64_t count) const {
        std::vector<RankedEntry> out;
        auto size = static_cast<int64_t>(tree.size());
        if (start < 0 || start >= size || count <= 0) return out;
        auto it = tree.find_by_order(static_cast<size_t>(start));
        for (int64_t position = start; position < size && position < start + count; ++position, ++it) {
            out.push_back(EntryOf(*it, position));
        }
        return out;
    }
};

Ranking::Ranking(const std::vector<StatisticId>& statistics, const std::vector<StatisticValue>& values) {
    for (StatisticId id : statistics) boards_.emplace(id, std::make_unique<Board>());
    Reload(values);
}

void Ranking::Reload(const std::vector<StatisticValue>& values) {
    std::map<StatisticId, std::vector<const StatisticValue*>> by_board;
    int64_t last_seq = 0;
    for (const StatisticValue& v : values) {
        if (boards_.count(v.statistic)) by_board[v.statistic].push_back(&v);
        // Values without a board count as well, so new sequences stay above everything in
        // `values`.
        last_seq = std::max(last_seq, v.reached_seq);
    }
    // One board at a time, each under its lock throughout, so no reader sees it half filled.
    for (auto& [id, board] : boards_) {
        std::unique_lock lock(board->mutex);
        board->tree.clear();
        board->keys.clear();
        for (const StatisticValue* v : by_board[id]) board->Put(v->value, v->reached_seq, v->player);
        // Bumped even when no value was put, so that pages cached from a board now empty are seen
        // as stale.
        ++board->version;
    }
    int64_t next = next_seq_.load();
    // The counter is only ever raised: with last_seq 40, a counter at 12 becomes 41 and one at 50
    // stays. A failed exchange reloads next, so concurrent NextSeq calls are not undone.
    while (next <= last_seq && !next_seq_.compare_exchange_weak(next, last_seq + 1)) {
    }
}

// Defined here because destroying the boards needs the complete Board type, which the header only
// declares.
Ranking::~Ranking() = default;

bool Ranking::Has(StatisticId statistic) const { return boards_.count(statistic) > 0; }

const Ranking::Board& Ranking::BoardOf(StatisticId statistic) const {
    auto it = boards_.find(statistic);
    if (it == boards_.end()) throw std::logic_error("statistic without a board");
    return *it->second;
}

std::optional<StatisticValue> Ranking::Find(StatisticId statistic, PlayerKey player) const {
    const Board& board = BoardOf(statistic);
    std::shared_lock lock(board.mutex);
    auto it = board.keys.find(player);
    if (it == board.keys.end()) return std::nullopt;
    return StatisticValue{statistic, player, -std::get<0>(it->second), std::get<1>(it->second)};
}

std::optional<RankedEntry> Ranking::Position(StatisticId statistic, PlayerKey player) const {
    const Board& board = BoardOf(statistic);
    std::shared_lock lock(board.mutex);
    auto it = board.keys.find(player);
    if (it == board.keys.end()) return std::nullopt;
    // order_of_key counts the keys sorting before this one, which is the 0-based position.
    return EntryOf(it->second, static_cast<int64_t>(board.tree.order_of_key(it->second)));
}

std::vector<RankedEntry> Ranking::Page(StatisticId statistic, int64_t start, int64_t count) const {
    const Board& board = BoardOf(statistic);
    std::shared_lock lock(board.mutex);
    return board.Slice(start, count);
}

std::vector<RankedEntry> Ranking::Around(StatisticId statistic, PlayerKey player, int64_t count) const {
    const Board& board = BoardOf(statistic);
    std::shared_lock lock(board.mutex);
    auto it = board.keys.find(player);
    if (it == board.keys.end()) return {};
    auto position = static_cast<int64_t>(board.tree.order_of_key(it->second));
    auto size = static_cast<int64_t>(board.tree.size());
    // With 10 rows and count 5, position 4 starts at 2, while position 9 would start at 7 and is
    // pulled back to 5 to fill the page. A count above the size starts at 0.
    int64_t start = std::clamp(position - count / 2, int64_t{0}, std::max(int64_t{0}, size - count));
    return board.Slice(start, count);
}

std::vector<RankedEntry> Ranking::Among(StatisticId statistic, const std::vector<PlayerKey>& players) const {
    std::vector<Key> keys;
    {
        const Board& board = BoardOf(statistic);
        std::shared_lock lock(board.mutex);
        for (PlayerKey player : players) {
            auto it = board.keys.find(player);
            if (it != board.keys.end()) keys.push_back(it->second);
        }
    }
    // The keys are copies, so sorting needs no lock.
    std::sort(keys.begin(), keys.end());
    // A player listed twice gives two equal keys, which would otherwise take two positions.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<RankedEntry> out;
    for (size_t position = 0; position < keys.size(); ++position) {
        out.push_back(EntryOf(keys[position], static_cast<int64_t>(position)));
    }
    return out;
}

int64_t Ranking::Size(StatisticId statistic) const {
    const Board& board = BoardOf(statistic);
    std::shared_lock lock(board.mutex);
    return static_cast<int64_t>(board.tree.size());
}

uint64_t Ranking::Version(StatisticId statistic) const {
    const Board& board = BoardOf(statistic);
    std::shared_lock lock(board.mutex);
    return board.version;
}

void Ranking::RemovePlayer(PlayerKey player) {
    for (auto& [statistic, board] : boards_) {
        std::unique_lock lock(board->mutex);
        board->Erase(player);
    }
}

void Ranking::Set(const StatisticValue& value) {
    auto it = boards_.find(value.statistic);
    if (it == boards_.end()) throw std::logic_error("statistic without a board");
    Board& board = *it->second;
    std::unique_lock lock(board.mutex);
    board.Put(value.value, value.reached_seq, value.player);
}

}  // namespace tabby::server
