// Many clients at once: every answer right, and no storage error ever reaches a client.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Runs many threads against one server, each with its own Client and session, and checks every
// reply against what that thread has done so far. The first test mixes eight kinds of request
// across separate players; the second has several sessions read one player while another writes to
// it. Threads report through atomics or through a vector slot of their own, and the main thread
// reads the results only after joining them.
TEST(ConcurrencyTest, SixtyFourClientsOfMixedRequestsAllGetRightAnswers) {
    constexpr int kClients = 64;
    constexpr int kRequests = 200;
    ServerProcess server;
    {
        // This has to be stored before any client thread starts, because the title-data case
        // expects "100" from its first read.
        Client setup(server.port());
        setup.Operator("/v1/admin/title-data/set", {{"data", {{"CODE", "100"}}}});
    }

    std::atomic<int> wrong{0};
    std::atomic<int> server_errors{0};
    std::atomic<int> events{0};
    // Sized up front with one slot per client, so threads write without a lock. A later failure
    // overwrites an earlier one, so each slot shows that client's last.
    std::vector<std::string> failures(kClients);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // c is copied because the loop changes it; everything else is captured by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            Client client(server.port());
            std::string player_id;
            std::string token = client.Login("device-" + std::to_string(c), player_id);
            Reply opened = client.Post("/v1/saved-games/open", {{"name", "Data"}}, token);
            // Without a revision the commits cannot run, so this client gives up, having sent no
            // events to be counted.
            if (opened.status != 200) {
                ++wrong;
                failures[c] = "open: " + opened.body.dump();
                return;
            }
            int64_t revision = opened.body["revision"];
            // A status of 500 or more raises both counters, as it is not 200 either.
            auto check = [&](const Reply& reply, bool ok, const char* what) {
                if (reply.status >= 500) ++server_errors;
                if (reply.status != 200 || !ok) {
                    ++wrong;
                    failures[c] = std::string(what) + ": " + reply.body.dump();
                }
            };
            for (int i = 0; i < kRequests; ++i) {
                // Unique to client and step, since i stays below 100000: client 3 at step 8 writes
                // 300008. A reply mixed up between players would not match.
                std::string value = std::to_string(c * 100000 + i);
                // 200 requests over eight kinds give each client 25 of each.
                switch (i % 8) {
                    case 0: {
                        check(client.Post("/v1/user-data/set", {{"data", {{"last", value}}}}, token), true, "set");
                        Reply read = client.Post("/v1/user-data/get", {}, token);
                        check(read, read.body["data"]["last"]["value"] == value, "read own write");
                        break;
                    }
                    case 1: {
                        // A client's scores only rise (client 2 sends 2001, then 2009), so the
                        // expected reply does not depend on how a lower score is treated.
                        Reply reply = client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", c * 1000 + i}}, token);
                        check(reply, reply.body["value"] == c * 1000 + i, "score");
                        break;
                    }
                    case 2: {
                        // Asks for more rows than there are players. The count varies while others
                        // are still scoring, so only the upper bound of 64 is certain.
                        Reply page = client.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 100}}, token);
                        check(page, page.body["rows"].size() <= 64u, "page");
                        break;
                    }
                    case 3: {
                        // Step 1 has already given this player a score, so with room for one row
                        // it must be the player's own.
                        Reply around = client.Post("/v1/leaderboard/around", {{"statistic", "Default"}, {"max_count", 1}}, token);
                        check(around, around.body["rows"].size() == 1 && around.body["rows"][0]["player_id"] == player_id,
                              "around");
                        break;
                    }
                    case 4: {
                        Reply title = client.Post("/v1/title-data/get", {}, token);
                        check(title, title.body["data"]["CODE"] == "100", "title");
                        break;
                    }
                    case 5: {
                        // No other session touches this player's saved game, so a conflict is
                        // always an error here. The default of true makes a reply without the
                        // field fail too.
                        Reply commit = client.Post("/v1/saved-games/commit",
                                                   {{"name", "Data"}, {"revision", revision}, {"data", "aGk="}}, token);
                        check(commit, commit.body.value("conflict", true) == false, "commit");
                        // The next commit must name the newest revision, or it would be built on
                        // an outdated one.
                        if (commit.status == 200) revision = commit.body["revision"];
                        break;
                    }
                    case 6: {
                        Reply reply = client.Post("/v1/analytics/events", {{"events", {{{"name", "load"}}}}}, token);
                        check(reply, reply.body["recorded"] == 1, "event");
                        // Counted whatever the reply was; the total of 64 * 25 = 1600 must match
                        // the server's own count at the end.
                        ++events;
                        break;
                    }
                    default: {
                        Reply account = client.Post("/v1/account/get", {}, token);
                        check(account, account.body["player_id"] == player_id, "account");
                    }
                }
            }
        });
    }
    // The failures vector is not synchronized, so it may be read only once every thread has
    // finished.
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(server_errors, 0);
    EXPECT_EQ(wrong, 0);
    for (const std::string& failure : failures) EXPECT_TRUE(failure.empty()) << failure;
    Client client(server.port());
    EXPECT_EQ(client.Operator("/v1/admin/analytics/counts", {}).body["counts"]["load"], events.load());
    // The first client's device again, so this login should not bring another player. "total"
    // covers the whole board even though one row is asked for.
    std::string token = client.Login("device-0");
    EXPECT_EQ(client.Post("/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 1}}, token).body["total"],
              kClients);
}

// Reads of one player from other sessions keep rebuilding the remembered reply while that
// player writes; a reply built from storage just before a write must never outlive it.
TEST(ConcurrencyTest, AWriteIsSeenByTheNextReadWhileOtherSessionsReadTheSamePlayer) {
    constexpr int kReaders = 4;
    constexpr int kWrites = 150;
    ServerProcess server;
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        // All readers log in with the writer's device name, so they share its player while holding
        // sessions of their own.
        readers.emplace_back([&] {
            Client client(server.port());
            std::string token = client.Login("shared-phone");
            while (!done) client.Post("/v1/user-data/get", {}, token);
        });
    }
    Client writer(server.port());
    std::string token = writer.Login("shared-phone");
    std::vector<std::string> stale;
    for (int i = 0; i < kWrites; ++i) {
        std::string value = std::to_string(i);
        ASSERT_EQ(writer.Post("/v1/user-data/set", {{"data", {{"step", value}}}}, token).status, 200);
        // Sent after the write was answered, and nobody else writes, so anything but this value is
        // stale.
        Reply read = writer.Post("/v1/user-data/get", {}, token);
        if (read.body["data"]["step"]["value"] != value) stale.push_back(value + " read as " + read.body.dump());
    }
    // The readers loop until this is set, so it must come before the joins.
    done = true;
    for (std::thread& t : readers) t.join();
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(stale.empty()) << stale.size() << " stale reads, first: " << stale.front();
}

}  // namespace
}  // namespace tabby::server::testing
