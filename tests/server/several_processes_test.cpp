// Two tabby-server processes on one PostgreSQL database: whatever one answers, the other
// agrees with (at once for what it reads from the database, within the staleness bound for
// what it holds in memory), and races between them are decided by the database.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// How long a process may hold another's change unheard (server/README.md). Generous for a
// loaded test machine; the benchmark measures the real figure.
constexpr auto kStaleBound = std::chrono::milliseconds(2000);

// True once `agreed` holds, trying until the bound has passed.
bool WithinBound(const std::function<bool()>& agreed) {
    auto deadline = std::chrono::steady_clock::now() + kStaleBound;
    while (!agreed()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SeveralProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServerProcess::OnPostgres()) GTEST_SKIP() << "several processes share a database only on PostgreSQL";
        a = std::make_unique<ServerProcess>();
        b = std::make_unique<ServerProcess>(std::vector<std::string>{}, true, a.get());
    }
    void TearDown() override {
        b.reset();  // b uses a's database
        a.reset();
    }

    std::unique_ptr<ServerProcess> a, b;
};

TEST_F(SeveralProcessesTest, WhatOneProcessWritesTheOtherReadsBack) {
    Client through_a(a->port());
    Client through_b(b->port());
    std::string player_id;
    std::string token = through_a.Login("phone-1", player_id);

    // The session made through A is good on B, and the account is the same one.
    Reply account = through_b.Post("/v1/account/get", {}, token);
    ASSERT_EQ(account.status, 200) << account.body.dump();
    EXPECT_EQ(account.body["player_id"], player_id);
    EXPECT_EQ(through_b.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-1"}}).body["player_id"],
              player_id);

    // B has the player's (empty) user data in memory before A writes.
    ASSERT_TRUE(through_b.Post("/v1/user-data/get", {}, token).body["data"].empty());
    ASSERT_EQ(through_a.Post("/v1/user-data/set", {{"data", {{"coins", "40"}}}}, token).status, 200);
    EXPECT_TRUE(WithinBound([&] {
        nlohmann::json data = through_b.Post("/v1/user-data/get", {}, token).body["data"];
        return data.contains("coins") && data["coins"]["value"] == "40";
    }));

    // A profile change through A shows on B's leaderboard pages.
    ASSERT_EQ(through_a.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 5}}, token).status, 200);
    ASSERT_EQ(through_b.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, token).status, 200);
    ASSERT_EQ(through_a.Post("/v1/account/display-name", {{"display_name", "Ginger"}}, token).status, 200);
    EXPECT_TRUE(WithinBound([&] {
        Reply page = through_b.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, token);
        return page.body["rows"].size() == 1 && page.body["rows"][0]["display_name"] == "Ginger";
    }));
}

TEST_F(SeveralProcessesTest, ScoresPostedThroughBothGiveTheSameBoardOnBoth) {
    constexpr int kPlayers = 144;  // a whole number of players per thread
    constexpr int kUpdates = 1000;
    constexpr int kThreads = 8;
    std::vector<std::string> tokens(kPlayers);
    {
        Client login(a->port());
        for (int p = 0; p < kPlayers; ++p) tokens[p] = login.Login("player-" + std::to_string(p));
    }
    // Each thread owns some players, so each player's last answered value is known;
    // consecutive updates of one player alternate between the two processes.
    std::vector<int> last(kPlayers, -1);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Client clients[2] = {Client(a->port()), Client(b->port())};
            std::mt19937 random(static_cast<unsigned>(t));
            for (int i = t; i < kUpdates; i += kThreads) {
                int p = (i / kThreads) % (kPlayers / kThreads) * kThreads + t;
                int value = static_cast<int>(random() % 500);
                Reply reply = clients[(i / kThreads) % 2].Post("/v1/statistics/update", {{"name", "Default"}, {"value", value}},
                                                  tokens[p]);
                if (reply.status != 200) ++failures;
                last[p] = value;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(failures, 0);

    Client through_a(a->port());
    Client through_b(b->port());
    auto board = [&](Client& client) {
        return client.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 100}}, tokens[0]).body;
    };
    auto around = [&](Client& client, int p) {
        return client.Post("/v1/leaderboard/around", {{"statistic", "Default"}, {"max_count", 5}}, tokens[p]).body;
    };
    EXPECT_TRUE(WithinBound([&] { return board(through_a) == board(through_b); }));
    nlohmann::json top = board(through_a);
    ASSERT_EQ(top["total"], kPlayers);
    ASSERT_EQ(top["rows"].size(), 100u);

    // The board is the players' last values, highest first.
    std::vector<int> expected;
    for (int p = 0; p < kPlayers; ++p) expected.push_back(last[p]);
    std::sort(expected.rbegin(), expected.rend());
    for (size_t row = 0; row < 100; ++row) EXPECT_EQ(top["rows"][row]["value"], expected[row]) << row;
    for (int p = 0; p < kPlayers; p += 7) EXPECT_EQ(around(through_a, p), around(through_b, p)) << p;
}

TEST_F(SeveralProcessesTest, CommitsRacingThroughBothLeaveOneSurvivor) {
    Client through_a(a->port());
    Client through_b(b->port());
    std::string token = through_a.Login("phone-1");
    for (int round = 0; round < 10; ++round) {
        Reply opened = through_a.Post("/v1/saved-games/open", {{"name", "Data"}}, token);
        ASSERT_EQ(opened.status, 200);
        int64_t base = opened.body["revision"];
        // Both commit from the same revision at once: the longer play wins the next open.
        Reply commits[2];
        std::thread racer([&] {
            Client client(b->port());
            commits[1] = client.Post("/v1/saved-games/commit",
                                     {{"name", "Data"}, {"revision", base}, {"data", "QlFCQg=="}, {"played_time_ms", 2000}},
                                     token);
        });
        commits[0] = through_a.Post("/v1/saved-games/commit",
                                    {{"name", "Data"}, {"revision", base}, {"data", "QUFBQQ=="}, {"played_time_ms", 1000}},
                                    token);
        racer.join();
        ASSERT_EQ(commits[0].status, 200) << commits[0].body.dump();
        ASSERT_EQ(commits[1].status, 200) << commits[1].body.dump();
        // Exactly one replaced the opened version; the other is kept beside it.
        EXPECT_NE(commits[0].body["conflict"].get<bool>(), commits[1].body["conflict"].get<bool>()) << round;
        EXPECT_NE(commits[0].body["revision"], commits[1].body["revision"]);

        Reply survivor = through_b.Post("/v1/saved-games/open", {{"name", "Data"}}, token);
        EXPECT_EQ(survivor.body["revision"], commits[1].body["revision"]) << round;
        EXPECT_EQ(survivor.body["played_time_ms"], 2000);
        EXPECT_EQ(through_a.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", commits[0].body["revision"]}},
                                 token).code(),
                  "not_found");
        // The next round starts from a shorter play again, so the racers' order matters afresh.
        through_a.Post("/v1/saved-games/commit",
                       {{"name", "Data"}, {"revision", survivor.body["revision"]}, {"data", ""}, {"played_time_ms", 0}},
                       token);
    }
}

// A client whose first try timed out retries through another process behind the balancer.
TEST_F(SeveralProcessesTest, ACommitRetriedThroughBothAtOnceIsStoredOnce) {
    Client through_a(a->port());
    std::string token = through_a.Login("phone-1");
    for (int round = 0; round < 10; ++round) {
        Reply opened = through_a.Post("/v1/saved-games/open", {{"name", "Data"}}, token);
        ASSERT_EQ(opened.status, 200);
        nlohmann::json body = {{"name", "Data"},
                               {"revision", opened.body["revision"]},
                               {"data", "QUFBQQ=="},
                               {"idempotency_key", "retry-" + std::to_string(round)}};
        Reply commits[2];
        std::thread racer([&] { commits[1] = Client(b->port()).Post("/v1/saved-games/commit", body, token); });
        commits[0] = through_a.Post("/v1/saved-games/commit", body, token);
        racer.join();
        ASSERT_EQ(commits[0].status, 200) << commits[0].body.dump();
        ASSERT_EQ(commits[1].status, 200) << commits[1].body.dump();
        EXPECT_EQ(commits[0].body, commits[1].body) << round;
        EXPECT_FALSE(commits[0].body["conflict"].get<bool>()) << round;
        // Only one version was stored: a commit from it is no conflict.
        Reply next = through_a.Post("/v1/saved-games/commit",
                                    {{"name", "Data"}, {"revision", commits[0].body["revision"]}, {"data", ""}}, token);
        EXPECT_FALSE(next.body["conflict"].get<bool>()) << round;
    }
}

TEST_F(SeveralProcessesTest, AGiftCodeRecordedThroughOneIsSeenUsedThroughTheOther) {
    Client through_a(a->port());
    Client through_b(b->port());
    ASSERT_EQ(through_a.Operator("/v1/admin/title-data/set", {{"data", {{"SPRING24", "100"}}}}).status, 200);
    std::string token = through_a.Login("phone-1");
    // The game checks the code against title data and its own record of used codes.
    EXPECT_EQ(through_b.Post("/v1/title-data/get", {}, token).body["data"]["SPRING24"], "100");
    ASSERT_TRUE(through_b.Post("/v1/user-data/get", {}, token).body["data"].empty());
    ASSERT_EQ(through_a.Post("/v1/user-data/set", {{"data", {{"KilnDataGiftCode", "SPRING24"}}}}, token).status, 200);
    EXPECT_TRUE(WithinBound([&] {
        nlohmann::json data = through_b.Post("/v1/user-data/get", {}, token).body["data"];
        return data.contains("KilnDataGiftCode") && data["KilnDataGiftCode"]["value"] == "SPRING24";
    }));
}

TEST_F(SeveralProcessesTest, LinkingOneDeviceThroughBothAtOnceGivesItOneOwner) {
    std::string first = Client(a->port()).Login("phone-1");
    std::string second = Client(b->port()).Login("phone-2");
    for (int round = 0; round < 10; ++round) {
        std::string device = "tablet-" + std::to_string(round);
        Reply links[2];
        std::thread racer([&] { links[1] = Client(b->port()).Post("/v1/account/link-device", {{"device_id", device}}, second); });
        links[0] = Client(a->port()).Post("/v1/account/link-device", {{"device_id", device}}, first);
        racer.join();
        int linked = (links[0].status == 200) + (links[1].status == 200);
        EXPECT_EQ(linked, 1) << links[0].body.dump() << links[1].body.dump();
    }
}

TEST_F(SeveralProcessesTest, ASessionEndedThroughOneIsRefusedByTheOther) {
    // A logout ends the session it comes with; a revoke ends all of the player's.
    const char* const kEndings[] = {"/v1/logout", "/v1/account/sessions/revoke"};
    for (const char* ending : kEndings) {
        Client through_a(a->port());
        Client through_b(b->port());
        std::string token = through_a.Login(std::string("phone-") + ending);
        // B has the session in memory before A ends it.
        ASSERT_EQ(through_b.Post("/v1/account/get", {}, token).status, 200) << ending;
        ASSERT_EQ(through_a.Post(ending, {}, token).status, 200) << ending;
        EXPECT_TRUE(WithinBound([&] { return through_b.Post("/v1/account/get", {}, token).code() == "unauthorized"; }))
            << ending;
    }
}

TEST_F(SeveralProcessesTest, AnAccountDeletedThroughOneLeavesTheOthersBoardAndSessions) {
    Client through_a(a->port());
    Client through_b(b->port());
    std::string stays = through_a.Login("phone-stays");
    std::string goes = through_a.Login("phone-goes");
    ASSERT_EQ(through_a.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 9}}, stays).status, 200);
    ASSERT_EQ(through_a.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 30}}, goes).status, 200);
    // B holds both rows and the deleted player's session before A deletes.
    auto total_on_b = [&] {
        return through_b.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, stays).body["total"];
    };
    ASSERT_TRUE(WithinBound([&] { return total_on_b() == 2; }));
    ASSERT_EQ(through_b.Post("/v1/account/get", {}, goes).status, 200);

    ASSERT_EQ(through_a.Post("/v1/account/delete", {}, goes).status, 200);
    EXPECT_TRUE(WithinBound([&] { return total_on_b() == 1; }));
    EXPECT_EQ(through_b.Post("/v1/account/get", {}, goes).code(), "unauthorized");
}

TEST_F(SeveralProcessesTest, ChangesMadeWhileTheChannelWasLostAreReadAgainOnItsReturn) {
    Client through_a(a->port());
    Client through_b(b->port());
    std::string first = through_a.Login("phone-1");
    std::string second = through_a.Login("phone-2");
    ASSERT_EQ(through_a.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 10}}, first).status, 200);
    ASSERT_TRUE(through_b.Post("/v1/user-data/get", {}, second).body["data"].empty());
    // Both processes' channels go; the changes made meanwhile are announced to no one.
    a->DropDatabaseConnections(ServerProcess::Connections::kListening);
    ASSERT_EQ(through_a.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 30}}, second).status, 200);
    ASSERT_EQ(through_a.Post("/v1/user-data/set", {{"data", {{"coins", "7"}}}}, second).status, 200);
    EXPECT_TRUE(WithinBound([&] {
        Reply page = through_b.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, first);
        return page.body["rows"].size() == 2 && page.body["rows"][0]["value"] == 30;
    }));
    EXPECT_EQ(through_b.Post("/v1/user-data/get", {}, second).body["data"]["coins"]["value"], "7");

    // A session B knew, ended while B could not hear of it, is refused by B once it can.
    ASSERT_EQ(through_b.Post("/v1/account/get", {}, first).status, 200);
    a->DropDatabaseConnections(ServerProcess::Connections::kListening);
    ASSERT_EQ(through_a.Post("/v1/logout", {}, first).status, 200);
    EXPECT_TRUE(WithinBound([&] { return through_b.Post("/v1/account/get", {}, first).code() == "unauthorized"; }));
}

TEST_F(SeveralProcessesTest, AfterADatabaseRestartTheChannelReturnsAndReadsWhatItMissed) {
    // B on one pool connection: the one that reads the ranking again on the channel's return
    // is then certainly one the restart ended, and that first read fails.
    b.reset();
    b = std::make_unique<ServerProcess>(std::vector<std::string>{"--database-pool", "1"}, true, a.get());
    Client through_a(a->port());
    Client through_b(b->port());
    std::string token = through_a.Login("phone-1");
    ASSERT_EQ(through_b.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, token).status, 200);

    a->DropDatabaseConnections(ServerProcess::Connections::kAll);
    // A's first call finds its connection gone; the score goes in while B is not listening.
    Reply posted;
    for (int attempt = 0; attempt < 3 && posted.status != 200; ++attempt) {
        posted = through_a.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 42}}, token);
    }
    ASSERT_EQ(posted.status, 200) << posted.body.dump();
    // Nothing asks B anything until its channel has had time to come back (it tries every
    // 200 ms), so the first use of B's ended connection is that return's reading of the table.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(WithinBound([&] {
        Reply page = through_b.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, token);
        return page.body["rows"].size() == 1 && page.body["rows"][0]["value"] == 42;
    }));
}

TEST_F(SeveralProcessesTest, ALostDatabaseConnectionFailsOnlyTheCallsThatHadIt) {
    Client through_a(a->port());
    std::string token = through_a.Login("phone-1");
    ASSERT_EQ(through_a.Post("/v1/user-data/set", {{"data", {{"coins", "1"}}}}, token).status, 200);
    a->DropDatabaseConnections(ServerProcess::Connections::kPool);
    // Each pool connection fails the one call that finds it gone, then is opened again.
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        Reply reply = through_a.Post("/v1/user-data/set", {{"data", {{"coins", std::to_string(i)}}}}, token);
        if (reply.status != 200) {
            EXPECT_EQ(reply.code(), "internal");
            ++failed;
        }
    }
    EXPECT_GE(failed, 1);
    EXPECT_LT(failed, 40);
    Reply last = through_a.Post("/v1/user-data/set", {{"data", {{"coins", "done"}}}}, token);
    ASSERT_EQ(last.status, 200);
    EXPECT_EQ(through_a.Post("/v1/user-data/get", {}, token).body["data"]["coins"]["value"], "done");
}

TEST_F(SeveralProcessesTest, AWriteWhoseConnectionIsLostMidwayLeavesNoneOfItsRows) {
    Client through_a(a->port());
    std::string token = through_a.Login("phone-1");
    ASSERT_EQ(through_a.Post("/v1/user-data/set", {{"data", {{"b", "old"}}}}, token).status, 200);

    // The call writes "a", then waits for "b", which the test holds locked; its connection
    // is ended there, with "a" written inside its open transaction.
    DatabaseSession holder(*a);
    holder.Run("BEGIN");
    holder.Run("SELECT value FROM user_data WHERE key = 'b' FOR UPDATE");
    Reply cut;
    std::thread writer([&] {
        cut = Client(a->port()).Post("/v1/user-data/set", {{"data", {{"a", "new"}, {"b", "new"}}}}, token);
    });
    DatabaseSession watcher(*a);
    const std::string waiting =
        "FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE 'INSERT INTO user_data%'";
    bool waited = WithinBound([&] { return watcher.Run("SELECT count(*) " + waiting) == "1"; });
    if (waited) watcher.Run("SELECT pg_terminate_backend(pid) " + waiting);
    writer.join();
    holder.Run("ROLLBACK");
    ASSERT_TRUE(waited);

    EXPECT_EQ(cut.code(), "internal") << cut.body.dump();
    nlohmann::json data = through_a.Post("/v1/user-data/get", {}, token).body["data"];
    EXPECT_FALSE(data.contains("a")) << data.dump();
    EXPECT_EQ(data["b"]["value"], "old");
    EXPECT_EQ(watcher.Run("SELECT count(*) FROM user_data WHERE key = 'a'"), "0");
    // The connection is opened again for the next call.
    ASSERT_EQ(through_a.Post("/v1/user-data/set", {{"data", {{"a", "new"}, {"b", "new"}}}}, token).status, 200);
    EXPECT_EQ(watcher.Run("SELECT count(*) FROM user_data WHERE value = 'new'"), "2");
}

TEST_F(SeveralProcessesTest, EachProcessHoldsTheConnectionsItsPoolFlagAsksFor) {
    // Each pool opens all its connections at start (the listening one is not counted).
    ServerProcess three({"--database-pool", "3"});
    EXPECT_EQ(three.PoolConnections(), 3);
    ServerProcess one({"--database-pool", "1"});
    EXPECT_EQ(one.PoolConnections(), 1);
    EXPECT_THROW((ServerProcess({"--database-pool", "0"})), std::runtime_error);
}

TEST_F(SeveralProcessesTest, KillingOneMidBurstLosesNoAnsweredWriteAndTheOtherServesOn) {
    constexpr int kWriters = 6;
    std::vector<std::string> tokens(kWriters);
    for (int w = 0; w < kWriters; ++w) tokens[w] = Client(a->port()).Login("writer-" + std::to_string(w));
    std::vector<std::vector<int>> acknowledged(kWriters);
    std::atomic<int> answered{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            // Half the writers go through A, half through B; A's die with it.
            Client client(w % 2 ? b->port() : a->port());
            for (int i = 0; !stop && i < 100000; ++i) {
                Reply reply = client.Post("/v1/user-data/set", {{"data", {{"k" + std::to_string(i), "v"}}}}, tokens[w]);
                if (reply.status != 200) break;
                acknowledged[w].push_back(i);
                ++answered;
            }
        });
    }
    while (answered < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    a->Kill9();
    int at_kill = answered;
    // B keeps answering its writers after A is gone.
    EXPECT_TRUE(WithinBound([&] { return answered >= at_kill + 100; }));
    stop = true;
    for (std::thread& t : threads) t.join();

    Client through_b(b->port());
    for (int w = 0; w < kWriters; ++w) {
        nlohmann::json data = through_b.Post("/v1/user-data/get", {}, tokens[w]).body["data"];
        for (int i : acknowledged[w]) ASSERT_TRUE(data.contains("k" + std::to_string(i))) << w << " " << i;
    }
}

}  // namespace
}  // namespace tabby::server::testing
