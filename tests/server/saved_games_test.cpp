// Saved games over HTTP: open, read, commit, and the longest-play-time conflict rule.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

class SavedGamesTest : public ::testing::Test {
protected:
    Reply Open() { return client.Post("/v1/saved-games/open", {{"name", "Data"}}, token); }
    Reply Commit(int64_t revision, const std::string& base64, std::optional<int64_t> played = std::nullopt) {
        nlohmann::json body = {{"name", "Data"}, {"revision", revision}, {"data", base64}};
        if (played) body["played_time_ms"] = *played;
        return client.Post("/v1/saved-games/commit", body, token);
    }
    std::string Read(int64_t revision) {
        Reply reply = client.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", revision}}, token);
        return reply.status == 200 ? reply.body["data"].get<std::string>() : reply.code();
    }

    ServerProcess server;
    Client client{server.port()};
    std::string token = client.Login("phone-1");
};

TEST_F(SavedGamesTest, OpenCreatesAnEmptyGameThenCommitsReplaceIt) {
    Reply opened = Open();
    ASSERT_EQ(opened.status, 200);
    EXPECT_TRUE(opened.body["created"].get<bool>());
    int64_t revision = opened.body["revision"];
    EXPECT_EQ(Read(revision), "");

    Reply commit = Commit(revision, "aGVsbG8=");  // "hello"
    ASSERT_EQ(commit.status, 200);
    EXPECT_FALSE(commit.body["conflict"].get<bool>());
    Reply reopened = Open();
    EXPECT_FALSE(reopened.body["created"].get<bool>());
    EXPECT_EQ(reopened.body["revision"], commit.body["revision"]);
    EXPECT_EQ(Read(reopened.body["revision"]), "aGVsbG8=");
    // The replaced revision is gone.
    EXPECT_EQ(Read(revision), "not_found");
}

TEST_F(SavedGamesTest, ConcurrentCommitsKeepTheLongestPlayTime) {
    int64_t base = Open().body["revision"];
    // Two devices opened the same revision; the second commit is a conflict.
    Reply long_play = Commit(base, "bG9uZw==", 9000);  // "long"
    Reply short_play = Commit(base, "c2hvcnQ=", 10);   // "short"
    EXPECT_FALSE(long_play.body["conflict"].get<bool>());
    EXPECT_TRUE(short_play.body["conflict"].get<bool>());

    Reply resolved = Open();
    EXPECT_EQ(resolved.body["revision"], long_play.body["revision"]);
    EXPECT_EQ(resolved.body["played_time_ms"], 9000);
    EXPECT_EQ(Read(resolved.body["revision"]), "bG9uZw==");
    EXPECT_EQ(Read(short_play.body["revision"]), "not_found");
}

TEST_F(SavedGamesTest, EqualPlayTimesKeepTheNewestCommit) {
    int64_t base = Open().body["revision"];
    Commit(base, "b25l");  // "one"
    Reply second = Commit(base, "dHdv");  // "two"
    EXPECT_TRUE(second.body["conflict"].get<bool>());
    Reply resolved = Open();
    EXPECT_EQ(resolved.body["revision"], second.body["revision"]);
    EXPECT_EQ(Read(resolved.body["revision"]), "dHdv");
}

TEST_F(SavedGamesTest, CommitsNeedAnOpenedGameAndValidData) {
    EXPECT_EQ(client.Post("/v1/saved-games/commit", {{"name", "Never"}, {"revision", 1}, {"data", ""}}, token).code(),
              "not_found");
    int64_t revision = Open().body["revision"];
    EXPECT_EQ(Commit(revision, "not base64!").code(), "invalid_value");
    EXPECT_EQ(Read(revision), "");
}

TEST_F(SavedGamesTest, SignInGivesOneStableIdentityPerAccount) {
    Reply first = client.Post("/v1/saved-games/sign-in", {}, token);
    Reply again = client.Post("/v1/saved-games/sign-in", {}, client.Login("phone-1"));
    Reply other = client.Post("/v1/saved-games/sign-in", {}, client.Login("phone-2"));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["saved_games_player_id"], again.body["saved_games_player_id"]);
    EXPECT_NE(first.body["saved_games_player_id"], other.body["saved_games_player_id"]);
}

TEST_F(SavedGamesTest, GamesBelongToTheirAccount) {
    int64_t revision = Open().body["revision"];
    Commit(revision, "bWluZQ==");
    std::string other = client.Login("phone-2");
    Reply theirs = client.Post("/v1/saved-games/open", {{"name", "Data"}}, other);
    EXPECT_TRUE(theirs.body["created"].get<bool>());
    Reply read = client.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", revision + 1}}, other);
    EXPECT_EQ(read.code(), "not_found");
}

TEST(SavedGameLimitTest, AGameOverTheLimitIsRefused) {
    ServerProcess server({"--max-saved-game-bytes", "4"});
    Client client(server.port());
    std::string token = client.Login("d");
    int64_t revision = client.Post("/v1/saved-games/open", {{"name", "Data"}}, token).body["revision"];
    Reply big = client.Post("/v1/saved-games/commit", {{"name", "Data"}, {"revision", revision}, {"data", "aGVsbG8="}},
                            token);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.code(), "too_large");
    Reply fits = client.Post("/v1/saved-games/commit", {{"name", "Data"}, {"revision", revision}, {"data", "aGk="}},
                             token);
    EXPECT_EQ(fits.status, 200);
}

}  // namespace
}  // namespace tabby::server::testing
