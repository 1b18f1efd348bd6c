// Saved games over HTTP: open, read, commit, and the longest-play-time conflict rule.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Every helper works on one game called "Data" and the account of one device. Tests that need
// another account, game or server flag call the client directly.
class SavedGamesTest : public ::testing::Test {
protected:
    Reply Open() { return client.Post("/v1/saved-games/open", {{"name", "Data"}}, token); }
    Reply Commit(int64_t revision, const std::string& base64, std::optional<int64_t> played = std::nullopt) {
        nlohmann::json body = {{"name", "Data"}, {"revision", revision}, {"data", base64}};
        // Left out entirely when not given, so tests can also cover commits that name no play
        // time.
        if (played) body["played_time_ms"] = *played;
        return client.Post("/v1/saved-games/commit", body, token);
    }
    // Returns the base64 data, or the error code if the read fails. A test can then compare either
    // outcome as one string; an empty game gives "".
    std::string Read(int64_t revision) {
        Reply reply = client.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", revision}}, token);
        return reply.status == 200 ? reply.body["data"].get<std::string>() : reply.code();
    }

    // Each member uses the one before it: the client needs the port and the login needs the
    // client, so this order must stay.
    ServerProcess server;
    Client client{server.port()};
    std::string token = client.Login("phone-1");
};

TEST_F(SavedGamesTest, OpenCreatesAnEmptyGameThenCommitsReplaceIt) {
    Reply opened = Open();
    ASSERT_EQ(opened.status, 200);
    EXPECT_TRUE(opened.body["created"].get<bool>());
    int64_t revision = opened.body["revision"];
    // A new game already has a revision that can be read, and commits start from it.
    EXPECT_EQ(Read(revision), "");

    Reply commit = Commit(revision, "aGVsbG8=");  // "hello"
    ASSERT_EQ(commit.status, 200);
    EXPECT_FALSE(commit.body["conflict"].get<bool>());
    Reply reopened = Open();
    EXPECT_FALSE(reopened.body["created"].get<bool>());
    // Opening again gives back the revision the commit made and doesn't create another.
    EXPECT_EQ(reopened.body["revision"], commit.body["revision"]);
    EXPECT_EQ(Read(reopened.body["revision"]), "aGVsbG8=");
    // The replaced revision is gone.
    EXPECT_EQ(Read(revision), "not_found");
}

TEST_F(SavedGamesTest, ConcurrentCommitsKeepTheLongestPlayTime) {
    // Both commits below name this revision. The first replaces it, so by the time of the second
    // it is no longer current.
    int64_t base = Open().body["revision"];
    // Two devices opened the same revision; the second commit is a conflict.
    Reply long_play = Commit(base, "bG9uZw==", 9000);  // "long"
    Reply short_play = Commit(base, "c2hvcnQ=", 10);   // "short"
    EXPECT_FALSE(long_play.body["conflict"].get<bool>());
    // A conflict is reported in a normal answer, and the commit still gets a revision of its own.
    // Which version survives is seen at the next open.
    EXPECT_TRUE(short_play.body["conflict"].get<bool>());

    Reply resolved = Open();
    // 9000 ms beats 10 ms, so the first commit wins although the other came later.
    EXPECT_EQ(resolved.body["revision"], long_play.body["revision"]);
    EXPECT_EQ(resolved.body["played_time_ms"], 9000);
    EXPECT_EQ(Read(resolved.body["revision"]), "bG9uZw==");
    // After the open, the losing version can no longer be read.
    EXPECT_EQ(Read(short_play.body["revision"]), "not_found");
}

TEST_F(SavedGamesTest, EqualPlayTimesKeepTheNewestCommit) {
    int64_t base = Open().body["revision"];
    // Neither commit gives a play time, so the two are equal and only their order can decide.
    Commit(base, "b25l");  // "one"
    Reply second = Commit(base, "dHdv");  // "two"
    // It counts as a conflict even though it goes on to win.
    EXPECT_TRUE(second.body["conflict"].get<bool>());
    Reply resolved = Open();
    EXPECT_EQ(resolved.body["revision"], second.body["revision"]);
    EXPECT_EQ(Read(resolved.body["revision"]), "dHdv");
}

TEST_F(SavedGamesTest, CommitsNeedAnOpenedGameAndValidData) {
    EXPECT_EQ(client.Post("/v1/saved-games/commit", {{"name", "Never"}, {"revision", 1}, {"data", ""}}, token).code(),
              "not_found");
    // The game is opened first so that the next refusal is about the data and not about a missing
    // game.
    int64_t revision = Open().body["revision"];
    EXPECT_EQ(Commit(revision, "not base64!").code(), "invalid_value");
    // The refused commit changed nothing: the opened revision is still there and still empty.
    EXPECT_EQ(Read(revision), "");
}

TEST_F(SavedGamesTest, SignInGivesOneStableIdentityPerAccount) {
    Reply first = client.Post("/v1/saved-games/sign-in", {}, token);
    // The same device logs in once more, so this call may use a different session. The identity
    // has to follow the account and not the token.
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
    // The first account already has a game with this name, yet here it counts as new, so names are
    // separate for each account.
    EXPECT_TRUE(theirs.body["created"].get<bool>());
    Reply read = client.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", revision + 1}}, other);
    EXPECT_EQ(read.code(), "not_found");
}

TEST(SavedGameQuotaTest, APlayerKeepsALimitedNumberOfGames) {
    ServerProcess server({"--max-saved-games", "2"});
    Client client(server.port());
    std::string token = client.Login("d");
    // Opening a name for the first time creates the game, so this call is what uses up the
    // allowance of two.
    auto open = [&](const char* name) { return client.Post("/v1/saved-games/open", {{"name", name}}, token); };
    ASSERT_EQ(open("Data").status, 200);
    ASSERT_EQ(open("Other").status, 200);
    Reply third = open("Third");
    EXPECT_EQ(third.status, 413);
    EXPECT_EQ(third.code(), "too_large");
    // Nothing was made for it, and the games already there still open.
    EXPECT_EQ(client.Post("/v1/saved-games/commit", {{"name", "Third"}, {"revision", 1}, {"data", ""}}, token).code(),
              "not_found");
    // Opening a game that exists needs no free place, so it works even at the limit.
    EXPECT_FALSE(open("Data").body["created"].get<bool>());
    // The limit is counted for each player: another account can create the very name that was just
    // refused.
    EXPECT_TRUE(client.Post("/v1/saved-games/open", {{"name", "Third"}}, client.Login("e")).body["created"].get<bool>());
}

TEST(SavedGameVersionsQuotaTest, StaleCommitsPastTheCapDropTheOlderVersionRankedLast) {
    ServerProcess server({"--max-saved-game-versions", "3"});
    Client client(server.port());
    std::string token = client.Login("d");
    // All commits below start from this one revision. The first replaces it, and the later ones
    // are stale, so they pile up as versions beside each other.
    int64_t base = client.Post("/v1/saved-games/open", {{"name", "Data"}}, token).body["revision"];
    auto commit = [&](const char* base64, int64_t played) {
        Reply reply = client.Post("/v1/saved-games/commit",
                                  {{"name", "Data"}, {"revision", base}, {"data", base64}, {"played_time_ms", played}},
                                  token);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        // Hands back the new revision so that each version can be looked up later on its own.
        return reply.body["revision"].get<int64_t>();
    };
    // Uses a read because an open would settle the conflict and drop the losing versions, which
    // would spoil the count for the next step.
    auto stored = [&](int64_t revision) {
        return client.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", revision}}, token).status == 200;
    };
    // The variable names carry the play time, which is what the ranking goes by.
    int64_t r500 = commit("ZmlmdHk=", 500);
    int64_t r100 = commit("dGVu", 100);
    int64_t r300 = commit("dGhpcnR5", 300);
    EXPECT_TRUE(stored(r500) && stored(r100) && stored(r300));
    // A fourth would pass the cap: the older version with the least play time goes, and the
    // new one stays even though it ranks last.
    int64_t r50 = commit("Zml2ZQ==", 50);
    // The stored versions had 500, 100 and 300, so the one with 100 is the lowest and makes room.
    EXPECT_FALSE(stored(r100));
    EXPECT_TRUE(stored(r500) && stored(r300) && stored(r50));
    int64_t r900 = commit("bmluZXR5", 900);
    // Now 500, 300 and 50 are stored. The version that was kept as the newest a step ago is an
    // older one by this time, and the lowest, so it goes.
    EXPECT_FALSE(stored(r50));
    EXPECT_TRUE(stored(r500) && stored(r300) && stored(r900));
    Reply resolved = client.Post("/v1/saved-games/open", {{"name", "Data"}}, token);
    // The open then settles on the longest play time of those left, 900.
    EXPECT_EQ(resolved.body["revision"], r900);
    EXPECT_EQ(resolved.body["played_time_ms"], 900);
}

// A client that lost the answer to a commit sends it again with the same key.
TEST_F(SavedGamesTest, ARetriedCommitIsAnsweredOnceAndStoredOnce) {
    int64_t base = Open().body["revision"];
    nlohmann::json body = {{"name", "Data"}, {"revision", base}, {"data", "b25l"}, {"played_time_ms", 10},
                           {"idempotency_key", "commit-1"}};
    Reply first = client.Post("/v1/saved-games/commit", body, token);
    ASSERT_EQ(first.status, 200);
    EXPECT_FALSE(first.body["conflict"].get<bool>());
    Reply retried = client.Post("/v1/saved-games/commit", body, token);
    EXPECT_EQ(retried.status, 200);
    // The whole body has to match, so the retry reports the same revision and again no conflict,
    // although its base has been replaced in the meantime.
    EXPECT_EQ(retried.body, first.body);
    // The retry stored nothing: the first commit is still the only version, so a commit
    // from it is no conflict (a second stored copy would make it one).
    Reply reopened = Open();
    EXPECT_EQ(reopened.body["revision"], first.body["revision"]);
    int64_t revision = first.body["revision"];
    // This commit has a key of its own; with the first one it would count as a different commit
    // under a used key.
    Reply next = client.Post("/v1/saved-games/commit",
                             {{"name", "Data"}, {"revision", revision}, {"data", "dHdv"}, {"idempotency_key", "commit-2"}},
                             token);
    ASSERT_EQ(next.status, 200);
    EXPECT_FALSE(next.body["conflict"].get<bool>());
    // The same key again, even after later commits, still gets its own first answer.
    EXPECT_EQ(client.Post("/v1/saved-games/commit", body, token).body, first.body);

    // The key is remembered in the database, so a restarted server answers the same.
    server.Restart();
    // Built from the port as it is after the restart, while the fixture's client was made with the
    // earlier one.
    Client after(server.port());
    // The retry comes from a new login of the same device, so the key must be tied to the account.
    std::string again = after.Login("phone-1");
    EXPECT_EQ(after.Post("/v1/saved-games/commit", body, again).body, first.body);
    // The later commit must still be stored, which shows that answering the old retry didn't bring
    // back the old data.
    EXPECT_EQ(after.Post("/v1/saved-games/read", {{"name", "Data"}, {"revision", next.body["revision"]}}, again).status,
              200);
}

TEST_F(SavedGamesTest, AnIdempotencyKeyWithAnotherCommitIsRefused) {
    int64_t base = Open().body["revision"];
    nlohmann::json body = {{"name", "Data"}, {"revision", base}, {"data", "b25l"}, {"idempotency_key", "k"}};
    Reply first = client.Post("/v1/saved-games/commit", body, token);
    ASSERT_EQ(first.status, 200);
    int64_t revision = first.body["revision"];
    // Each entry changes or adds one field of the first commit. Even an empty description counts
    // as a difference, because the first commit sent none.
    const nlohmann::json others[] = {
        {{"data", "dHdv"}},
        {{"played_time_ms", 5}},
        {{"description", ""}},
        {{"revision", revision}},
        {{"name", "Other"}},
    };
    // The second game has to exist, or the case that changes the name could fail as not found
    // before the key matters.
    client.Post("/v1/saved-games/open", {{"name", "Other"}}, token);
    for (const nlohmann::json& change : others) {
        nlohmann::json changed = body;
        // Overwrites the field if the body has it and adds it otherwise, leaving the key "k" in
        // place.
        changed.update(change);
        Reply reply = client.Post("/v1/saved-games/commit", changed, token);
        // This is a refusal with status 409, unlike a commit from a stale revision, which is
        // accepted and only flagged.
        EXPECT_EQ(reply.status, 409) << change.dump();
        EXPECT_EQ(reply.code(), "conflict") << change.dump();
    }
    // None of them stored anything.
    EXPECT_EQ(Open().body["revision"], revision);
    // The game still holds the data of the first commit, not that of any refused one.
    EXPECT_EQ(Read(revision), "b25l");
    Reply other_game = client.Post("/v1/saved-games/open", {{"name", "Other"}}, token);
    EXPECT_EQ(client.Post("/v1/saved-games/read", {{"name", "Other"}, {"revision", other_game.body["revision"]}}, token)
                  .body["data"],
              "");
    // Keys are each player's own.
    std::string other = client.Login("phone-2");
    int64_t theirs = client.Post("/v1/saved-games/open", {{"name", "Data"}}, other).body["revision"];
    // The copy keeps the key "k" but belongs to another account. It differs in revision and data,
    // so a key shared between players would make it a 409.
    nlohmann::json their_body = body;
    their_body["revision"] = theirs;
    their_body["data"] = "dGhlaXJz";
    EXPECT_EQ(client.Post("/v1/saved-games/commit", their_body, other).status, 200);
}

TEST(SavedGameLimitTest, AGameOverTheLimitIsRefused) {
    ServerProcess server({"--max-saved-game-bytes", "4"});
    Client client(server.port());
    std::string token = client.Login("d");
    int64_t revision = client.Post("/v1/saved-games/open", {{"name", "Data"}}, token).body["revision"];
    // The data is the five bytes of "hello", one over the limit of four.
    Reply big = client.Post("/v1/saved-games/commit", {{"name", "Data"}, {"revision", revision}, {"data", "aGVsbG8="}},
                            token);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.code(), "too_large");
    // Four base64 characters hold at most three bytes, so this commit is under the limit.
    Reply fits = client.Post("/v1/saved-games/commit", {{"name", "Data"}, {"revision", revision}, {"data", "aGk="}},
                             token);
    EXPECT_EQ(fits.status, 200);
}

}  // namespace
}  // namespace tabby::server::testing
