// The in-memory ranking against a plain sort of the same values.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "server/ranking.h"

namespace tabby::server {
namespace {

constexpr StatisticId kStat = 1;

// The board order spelled out the slow way.
std::vector<StatisticValue> Sorted(std::vector<StatisticValue> values) {
    // The sort isn't stable, so equal values need the second comparison to have a fixed order.
    // Every sequence number used here is different, which leaves no ties after it.
    std::sort(values.begin(), values.end(), [](const StatisticValue& a, const StatisticValue& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.reached_seq < b.reached_seq;
    });
    return values;
}

TEST(RankingTest, MatchesASortedListThroughRandomUpdates) {
    // A fixed seed gives the same updates on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<StatisticValue> current;  // one per player
    Ranking ranking({kStat}, {});
    for (int step = 0; step < 2000; ++step) {
        PlayerKey player = static_cast<PlayerKey>(random() % 60);
        // Sixty players share ten possible values, so ties are common and the order within them is
        // really tested. A player who draws the value they already hold still gets the new
        // sequence number, in the ranking as in the reference list.
        StatisticValue value{kStat, player, static_cast<int64_t>(random() % 10), ranking.NextSeq()};
        ranking.Set(value);
        std::erase_if(current, [&](const StatisticValue& v) { return v.player == player; });
        current.push_back(value);
    }
    std::vector<StatisticValue> expected = Sorted(current);
    // This has to hold before the loop indexes the page. At most 60 players exist, so the limit of
    // 1000 below takes in the whole board.
    ASSERT_EQ(ranking.Size(kStat), static_cast<int64_t>(expected.size()));
    std::vector<RankedEntry> page = ranking.Page(kStat, 0, 1000);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page[i].player, expected[i].player);
        EXPECT_EQ(page[i].value, expected[i].value);
        EXPECT_EQ(page[i].position, static_cast<int64_t>(i));
        // The lookup by player must agree with the page, since both describe the same order.
        EXPECT_EQ(ranking.Position(kStat, expected[i].player)->position, static_cast<int64_t>(i));
    }
}

TEST(RankingTest, LoadingStoredValuesContinuesTheirReachOrder) {
    // The fields are statistic, player, value and sequence number. Player 2 is listed second but
    // reached 10 at 3, before player 1 at 5, and so ranks first.
    Ranking ranking({kStat}, {{kStat, 1, 10, 5}, {kStat, 2, 10, 3}});
    EXPECT_EQ(ranking.Page(kStat, 0, 2)[0].player, 2);
    int64_t next = ranking.NextSeq();
    // New numbers must start above the highest one loaded. Otherwise a player arriving now could
    // rank ahead of stored players with the same value.
    EXPECT_GT(next, 5);
    ranking.Set({kStat, 3, 10, next});
    EXPECT_EQ(ranking.Position(kStat, 3)->position, 2);
}

TEST(RankingTest, AroundKeepsThePlayerInsideTheBoard) {
    std::vector<StatisticValue> values;
    // Player p gets the value 100 - p and so stands at position p, which lets the cases below use
    // one number for both.
    for (PlayerKey p = 0; p < 10; ++p) values.push_back({kStat, p, 100 - p, p + 1});
    Ranking ranking({kStat}, values);
    struct Case {
        PlayerKey player;
        int64_t count;
        int64_t first;
        size_t rows;
    };
    // Each case is player, count, first position, rows. An even count puts the spare row above the
    // player: player 5 with four rows gets 3 to 6. Player 9 with five gets 5 to 9, and a count of
    // 50 returns the ten rows there are.
    const Case cases[] = {{5, 3, 4, 3}, {5, 4, 3, 4}, {0, 5, 0, 5}, {9, 5, 5, 5}, {8, 1, 8, 1}, {4, 50, 0, 10}};
    for (const Case& c : cases) {
        std::vector<RankedEntry> rows = ranking.Around(kStat, c.player, c.count);
        // Stops here on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(rows.size(), c.rows) << c.player << "/" << c.count;
        EXPECT_EQ(rows.front().position, c.first) << c.player << "/" << c.count;
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const RankedEntry& e) { return e.player == c.player; }));
    }
    // A player who isn't on the board has no centre to build around and gets no rows.
    EXPECT_TRUE(ranking.Around(kStat, 99, 3).empty());
}

TEST(RankingTest, VersionChangesWithEveryUpdate) {
    Ranking ranking({kStat}, {});
    // Only a difference from this value is checked, so the counter may move by any amount.
    uint64_t before = ranking.Version(kStat);
    ranking.Set({kStat, 1, 5, ranking.NextSeq()});
    EXPECT_NE(ranking.Version(kStat), before);
}

}  // namespace
}  // namespace tabby::server
