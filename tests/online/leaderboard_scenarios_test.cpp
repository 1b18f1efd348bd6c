// Scores and leaderboards, over both transports, with players seeded through the backend.
#include <gtest/gtest.h>

#include "online/MyConstants.h"
#include "online/MyKilnManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

// Checks posting scores and reading rankings through the manager against a backend filled with
// known players. Seed and OwnValue talk to the backend by direct calls, so they neither depend on
// the manager nor show up in the list of requests the game has sent. The tests count the entries
// of that list to prove that a request was made or held back. Each test has a backend of its own,
// so the rankings contain only the players it created.
class LeaderboardScenario : public ::testing::TestWithParam<TransportKind> {
protected:
    static MyKilnManager& Kiln() { return *MyKilnManager::Instance; }

    // A player of another device with a name and a star total.
    static void Seed(OnlineGame& device, const std::string& deviceId, const std::string& name, int stars) {
        // Logging in under another device id creates that player, and the session it returns makes
        // the name and the score belong to them and not to the phone's player.
        nlohmann::json login = device.Call("/v1/login/device", {{"title_id", "tabby"}, {"device_id", deviceId}});
        std::string session = "Bearer " + login["session_token"].get<std::string>();
        device.Call("/v1/account/display-name", {{"display_name", name}}, session);
        device.Call("/v1/statistics/update", {{"name", "Default"}, {"value", stars}}, session);
    }

    // The player's own value on the backend, or -1.
    static int OwnValue(OnlineGame& device) {
        // This logs in with the phone's own device id, so it reads the same player the manager
        // posts for.
        nlohmann::json login = device.DeviceLogin();
        nlohmann::json stats = device.Call("/v1/statistics/get", {{"names", {"Default"}}},
                                           "Bearer " + login["session_token"].get<std::string>());
        return stats["statistics"].empty() ? -1 : stats["statistics"][0]["value"].get<int>();
    }

    static size_t Updates(const OnlineGame& device) {
        return static_cast<size_t>(std::count(device.sent->paths.begin(), device.sent->paths.end(), "/v1/statistics/update"));
    }

    SharedBackend backend{GetParam()};
};

TEST_P(LeaderboardScenario, OnlyMaxSendsTheFirstScoreAndThenOnlyHigherOnes) {
    OnlineGame phone(backend, "phone");
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return Kiln().IsLoggedOnKiln(); }));
    struct Case {
        int posted;
        size_t updatesAfter;  // statistic updates sent so far
        int stored;
    };
    // Traced through: 7 is sent because nothing is stored yet, the second 7 is not higher, 5 is
    // lower, and 9 beats 7 and becomes the second update.
    const Case cases[] = {{7, 1, 7}, {7, 1, 7}, {5, 1, 7}, {9, 2, 9}};
    for (const Case& c : cases) {
        // A score that is held back gives no signal of its own. The stored value is read before
        // the decision, so a new read request shows that the post is under way.
        size_t readsBefore = static_cast<size_t>(
            std::count(phone.sent->paths.begin(), phone.sent->paths.end(), "/v1/statistics/get"));
        Kiln().PostScore(MyConstants::LeaderboardName, c.posted, true, nullptr);
        ASSERT_TRUE(phone.RunUntil([&] {
            return static_cast<size_t>(std::count(phone.sent->paths.begin(), phone.sent->paths.end(),
                                                  "/v1/statistics/get")) > readsBefore;
        }));
        // The read has only been sent at this point. These frames leave time for its answer and
        // for an update that may follow, so that an unwanted update would be counted too.
        phone.Settle(20);
        EXPECT_EQ(Updates(phone), c.updatesAfter) << c.posted;
        EXPECT_EQ(OwnValue(phone), c.stored) << c.posted;
    }
    EXPECT_TRUE(phone.log().Contains("TallyBoard.UpdateStat => Success! (Statistic 'Default', value 9)"));
}

TEST_P(LeaderboardScenario, PagesAroundMeAndTheOwnPositionOnceLoggedIn) {
    OnlineGame phone(backend, "phone", Offline());
    Seed(phone, "seed-1", "Whiskers", 90);
    Seed(phone, "seed-2", "Mittens", 70);
    Seed(phone, "seed-3", "Socks", 50);
    // Seeded under the phone's own device id, this is the player the manager becomes once it logs
    // in.
    Seed(phone, phone.deviceId, "Tabby", 60);
    phone.Start();

    // Asked before the login: it waits, and answers once the login is done.
    std::optional<std::tuple<std::string, int, int>> own;
    Kiln().GetPositionLB(MyConstants::LeaderboardName,
                         [&](const std::string& name, int position, int value) { own = {name, position, value}; });
    phone.Settle();
    EXPECT_FALSE(own.has_value());
    EXPECT_TRUE(phone.sent->paths.empty());
    Kiln().LogOnKilnDevice(nullptr, nullptr, false);
    ASSERT_TRUE(phone.RunUntil([&] { return own.has_value(); }));
    // Positions count from zero: with totals of 90, 70, 60 and 50, the 60 stands at position 2.
    EXPECT_EQ(*own, std::make_tuple(std::string("Tabby"), 2, 60));

    std::vector<LeaderboardRow> top;
    Kiln().GetLeaderboard(MyConstants::LeaderboardName, false, 3, [&](const auto& rows) { top = rows; }, nullptr);
    ASSERT_TRUE(phone.RunUntil([&] { return !top.empty(); }));
    std::vector<std::pair<std::string, int>> names;
    for (const LeaderboardRow& row : top) names.emplace_back(row.displayName, row.statValue);
    EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{{"Whiskers", 90}, {"Mittens", 70}, {"Tabby", 60}}));
    EXPECT_TRUE(phone.log().Contains("GetLeaderboard => Success! (Statistic 'Default', Global, 3 items found)"));

    std::vector<LeaderboardRow> next;
    // The last argument is the position to start from. Three rows are asked for from position 3,
    // but with four players only Socks is left.
    Kiln().GetLeaderboard(MyConstants::LeaderboardName, false, 3, [&](const auto& rows) { next = rows; }, nullptr, 3);
    ASSERT_TRUE(phone.RunUntil([&] { return !next.empty(); }));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].displayName, "Socks");
    EXPECT_EQ(next[0].position, 3);

    std::vector<LeaderboardRow> around;
    Kiln().GetLeaderboardAroundMe(MyConstants::LeaderboardName, 3, [&](const auto& rows) { around = rows; }, nullptr);
    ASSERT_TRUE(phone.RunUntil([&] { return !around.empty(); }));
    // Three rows around the player are the one above, the player and the one below: 70, 60 and 50.
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0].displayName, "Mittens");
    EXPECT_EQ(around[1].playerId, Kiln().KilnUserId());
    EXPECT_EQ(around[2].displayName, "Socks");
    EXPECT_TRUE(phone.log().Contains("Around Me GetLeaderboard => Success! (Statistic 'Default', Global, 3 items found)"));

    std::optional<StatisticAck> ack;
    // With the third argument false the score is posted without the only-higher rule. 80 falls
    // between 90 and 70, which moves the player from position 2 to position 1.
    Kiln().PostScore(MyConstants::LeaderboardName, 80, false, [&](const StatisticAck& a) { ack = a; });
    ASSERT_TRUE(phone.RunUntil([&] { return ack.has_value(); }));
    EXPECT_EQ(ack->position, 1);
}

TEST_P(LeaderboardScenario, CallsBeforeTheLoginSendNothingAndSaySo) {
    OnlineGame phone(backend, "phone", Offline());
    phone.Start();
    // All callbacks are null here, so the refusal shows only in the log, and the calls must cope
    // without anyone to answer.
    Kiln().PostScore(MyConstants::LeaderboardName, 3, true, nullptr);
    Kiln().GetLeaderboard(MyConstants::LeaderboardName, false, 10, nullptr, nullptr);
    Kiln().GetLeaderboardAroundMe(MyConstants::LeaderboardName, 10, nullptr, nullptr);
    phone.Settle();
    EXPECT_TRUE(phone.sent->paths.empty());
    EXPECT_TRUE(phone.log().Contains("TallyBoard.UpdateStat => Not logged on Kiln!", LogLevel::Error));
    EXPECT_TRUE(phone.log().Contains("GetLeaderboard => Not logged on Kiln!", LogLevel::Error));
}

// Instantiates the suite for both transports; the TEST_P bodies do not run without it.
INSTANTIATE_TEST_SUITE_P(Transports, LeaderboardScenario,
                         ::testing::Values(TransportKind::Embedded, TransportKind::Http), TransportName);

}  // namespace
}  // namespace tabby::testing
