// What the server keeps across a graceful restart and across kill -9.

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Fills a server with data, ends it gracefully or by force, starts it again on the same database
// and reads everything back. Tokens are kept as strings across the stop, so the later reads also
// prove that sessions survive. A new Client is built after each start from the port the server
// then reports. The last two tests cover starts that must fail: a second process on a database in
// use, and a schema version from a newer server.
TEST(DurabilityTest, EverythingSurvivesAGracefulRestart) {
    ServerProcess server;
    std::string token;
    std::string player_id;
    int64_t saved_revision = 0;
    nlohmann::json board_before;
    {
        Client client(server.port());
        token = client.Login("phone-1", player_id);
        client.Post("/v1/account/display-name", {{"display_name", "Ginger"}}, token);
        client.Post("/v1/user-data/set", {{"data", {{"k", "v"}}}}, token);
        client.Operator("/v1/admin/title-data/set", {{"data", {{"CODE", "50"}}}});
        client.Operator("/v1/admin/mail/put", {{"player_id", player_id}, {"data", {{"m", "gift"}}}});
        client.Operator("/v1/admin/remote-settings/set", {{"settings", {{"timeReward", 90}}}});
        // The commit must name the revision that open returned; its reply carries a new one, which
        // is what gets read back after the restart.
        int64_t opened = client.Post("/v1/saved-games/open", {{"name", "Data"}}, token).body["revision"];
        saved_revision = client.Post("/v1/saved-games/commit", {{"name", "Data"}, {"revision", opened}, {"data", "eHl6"}},
                                     token)
                             .body["revision"];
        // Ties whose order only the stored reach order can restore.
        for (const char* device : {"t1", "t2", "t3"}) {
            // Each update is answered before the next is sent, so the tie order is fixed: t1, t2,
            // t3, then phone-1.
            client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 20}}, client.Login(device));
        }
        client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 20}}, token);
        // Taken after the last score, as nothing may change the board between this copy and the
        // restart.
        board_before = client.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, token).body;
    }
    server.Stop();
    // Read after Stop: a graceful end must also report success.
    EXPECT_EQ(server.exit_status(), 0);
    server.Start();

    Client client(server.port());
    // The old session still works: sessions are stored, not only remembered.
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, token).body["data"]["k"]["value"], "v");
    EXPECT_EQ(client.Post("/v1/account/get", {}, token).body["display_name"], "Ginger");
    EXPECT_EQ(client.Post("/v1/title-data/get", {}, token).body["data"]["CODE"], "50");
    EXPECT_EQ(client.Post("/v1/publisher-data/get", {}, token).body["data"]["m"]["value"], "gift");
    EXPECT_EQ(client.Post("/v1/remote-settings/get", {}).body["settings"]["timeReward"], 90);
    EXPECT_EQ(client.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", saved_revision}}, token).body["data"],
              "eHl6");
    // The whole reply is compared, so row order and positions must match as well as the scores.
    EXPECT_EQ(client.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}}, token).body,
              board_before);
    // New ties still rank after the old ones.
    std::string late = client.Login("late");
    client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 20}}, late);
    // Positions count from zero. The four older ties hold 0 to 3, so the newcomer gets 4, which
    // fails if the reach order starts over after a restart.
    EXPECT_EQ(client.Post("/v1/leaderboard/around", {{"statistic", "Default"}, {"max_count", 1}}, late)
                  .body["rows"][0]["position"],
              4);
}

// Ends the server in the middle of a burst of writes: kill -9, or SIGTERM (which must
// finish what is in flight and exit cleanly).
class StopMidBurstTest : public ::testing::TestWithParam<bool> {};

TEST_P(StopMidBurstTest, NoAcknowledgedWriteIsLost) {
    const bool kill9 = GetParam();
    ServerProcess server;
    constexpr int kWriters = 8;
    // Each thread fills only its own Writer, and the main thread reads them after the joins, so no
    // lock is needed.
    struct Writer {
        std::string token;
        std::vector<int> acknowledged;  // user-data keys whose write was answered 200
        // -1 means no score was confirmed yet, which any stored score from this test satisfies.
        int last_score = -1;
    };
    // Created at full size so that the references the threads hold stay valid.
    std::vector<Writer> writers(kWriters);
    {
        Client login(server.port());
        // All logins finish before the burst, so each thread finds its token ready.
        for (int w = 0; w < kWriters; ++w) writers[w].token = login.Login("writer-" + std::to_string(w));
    }

    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            Client client(server.port());
            Writer& me = writers[w];
            // The loop normally ends when a request fails because the server is gone; the bound
            // only stops a runaway.
            for (int i = 0; !stop && i < 100000; ++i) {
                Reply data = client.Post("/v1/user-data/set", {{"data", {{"k" + std::to_string(i), std::to_string(i * 7)}}}},
                                         me.token);
                if (data.status != 200) break;
                // Noted only after a 200, so this list holds exactly the writes the server has
                // promised to keep.
                me.acknowledged.push_back(i);
                Reply score = client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", i}}, me.token);
                if (score.status != 200) break;
                // Scores rise with i, so the last confirmed one is also the lowest the server may
                // show later.
                me.last_score = i;
                // Counts full rounds of two writes, so the stop comes after at least 800 confirmed
                // writes.
                ++answered;
            }
        });
    }
    // Kill in the middle of the burst, once a good number of writes are through.
    while (answered < 400) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (kill9) {
        server.Kill9();
    } else {
        server.Stop();
        EXPECT_EQ(server.exit_status(), 0);
    }
    stop = true;
    // Joining before the restart keeps old writers from reaching the new process and adding writes
    // during the checks.
    for (std::thread& t : threads) t.join();

    server.Start();
    Client client(server.port());
    for (const Writer& me : writers) {
        nlohmann::json data = client.Post("/v1/user-data/get", {}, me.token).body["data"];
        // Checks the confirmed keys only; extra ones may exist, because a write can be stored
        // without its answer arriving.
        for (int i : me.acknowledged) {
            std::string key = "k" + std::to_string(i);
            ASSERT_TRUE(data.contains(key)) << key;
            // The value is derived from the key, so k3 must hold 21 and a mix-up between keys
            // shows.
            EXPECT_EQ(data[key]["value"], std::to_string(i * 7));
        }
        nlohmann::json stats = client.Post("/v1/statistics/get", {}, me.token).body["statistics"];
        ASSERT_EQ(stats.size(), 1u);
        // A write can land without its answer arriving, never the other way round.
        EXPECT_GE(stats[0]["value"].get<int>(), me.last_score);
    }
}

// Runs the test once for each way of stopping, with the parameter turned into a readable name.
INSTANTIATE_TEST_SUITE_P(Signals, StopMidBurstTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Kill9" : "Sigterm"; });

TEST(DurabilityTest, ASecondServerOnTheSameDatabaseRefusesToStart) {
    if (ServerProcess::OnPostgres()) GTEST_SKIP() << "the one-process rule is the SQLite engine's";
    ServerProcess server;
    Client client(server.port());
    std::string token = client.Login("phone-1");
    // Port 0 lets the system pick a free port, so the second process cannot fail over a port clash
    // instead of the database.
    CommandRun second = RunCommand(std::string(TABBY_SERVER_BINARY) + " --port 0 --database '" + server.database() + "'");
    EXPECT_NE(second.exit_code, 0);
    EXPECT_NE(second.output.find("another tabby-server is already using the database"), std::string::npos)
        << second.output;
    // The first server is untouched, and once it is gone the database opens again.
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, token).status, 200);
    // Ends the first process and starts a new one, which shows that its hold on the database goes
    // away with it.
    server.Restart();
    EXPECT_EQ(Client(server.port()).Post("/v1/user-data/get", {}, token).status, 200);
}

TEST(DurabilityTest, ADatabaseFromANewerServerIsRefused) {
    ServerProcess server;
    server.Stop();
    // Done while the server is stopped, so the next start is the first to see the changed version.
    server.ForceSchemaVersion(999);
    // Start reports a server that does not come up by throwing.
    EXPECT_THROW(server.Start(), std::runtime_error);
}

}  // namespace
}  // namespace tabby::server::testing
