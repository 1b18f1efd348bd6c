// Backup accounts over HTTP: a name and a password reach the same account from any device.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Each test gets a fresh fixture, and so a server with its own database: names and used-up sign-in
// attempts do not carry over from one test to the next.
class BackupAccountsTest : public ::testing::Test {
protected:
    Reply Create(const std::string& name, const std::string& password) {
        return client.Post("/v1/backup-account/create", {{"title_id", "tabby"}, {"name", name}, {"password", password}});
    }
    Reply SignIn(const std::string& name, const std::string& password) {
        return client.Post("/v1/backup-account/sign-in", {{"title_id", "tabby"}, {"name", name}, {"password", password}});
    }
    // Asks with the session token of the given login, so two logins can be compared by the player
    // they lead to. A failed login has no token to offer, so check the status first.
    std::string SavedGamesId(const Reply& login) {
        return client.Post("/v1/saved-games/sign-in", nlohmann::json::object(), login.body["session_token"])
            .body["saved_games_player_id"];
    }

    // Declared before `client`, because members are initialized in this order and the client needs
    // the port of a server that is already running.
    ServerProcess server;
    Client client{server.port()};
};

TEST_F(BackupAccountsTest, ASignInReachesTheAccountThatWasCreated) {
    Reply created = Create("tabby-fan", "correct horse");
    ASSERT_EQ(created.status, 200) << created.body;
    EXPECT_TRUE(created.body["created"].get<bool>());
    Reply signedIn = SignIn("tabby-fan", "correct horse");
    ASSERT_EQ(signedIn.status, 200) << signedIn.body;
    EXPECT_FALSE(signedIn.body["created"].get<bool>());
    EXPECT_EQ(signedIn.body["player_id"], created.body["player_id"]);
    // Same player but a different token: signing in opens a new session instead of handing back
    // the one from creation.
    EXPECT_NE(signedIn.body["session_token"], created.body["session_token"]);
    // The saved games of both sessions are the same player's.
    EXPECT_EQ(SavedGamesId(signedIn), SavedGamesId(created));
}

TEST_F(BackupAccountsTest, RefusalsChangeNothingAndGiveNoNameAway) {
    // Exactly eight characters, the shortest password accepted here. The cases below rely on this
    // account existing.
    ASSERT_EQ(Create("Cat", "12345678").status, 200);
    struct Case {
        const char* what;
        Reply reply;
        int status;
        const char* code;
    };
    // The requests are sent while this array is being built, from top to bottom, so all replies
    // are in before the first check. Seven times "é" is 14 bytes in UTF-8: a limit counted in
    // bytes would let it through, and the expected 400 shows that characters are counted.
    const Case cases[] = {
        {"wrong password", SignIn("Cat", "12345679"), 401, "unauthorized"},
        {"unknown name", SignIn("Dog", "12345678"), 401, "unauthorized"},
        {"names are case-sensitive", SignIn("cat", "12345678"), 401, "unauthorized"},
        {"a taken name", Create("Cat", "another password"), 409, "conflict"},
        {"seven characters", Create("Kitten", "1234567"), 400, "invalid_value"},
        {"seven characters, some of two bytes", Create("Kitten", "ééééééé"), 400, "invalid_value"},
        {"an empty name", Create("", "12345678"), 400, "invalid_value"},
        {"another title", client.Post("/v1/backup-account/sign-in",
                                      {{"title_id", "other"}, {"name", "Cat"}, {"password", "12345678"}}),
         404, "not_found"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.what << ": " << c.reply.body;
        EXPECT_EQ(c.reply.code(), c.code) << c.what;
    }
    // An unknown name and a wrong password read alike.
    EXPECT_EQ(cases[0].reply.body["error"]["message"], cases[1].reply.body["error"]["message"]);
    // Eight characters of two bytes each are enough; the refused name stays free.
    EXPECT_EQ(Create("Kitten", "éééééééé").status, 200);
    // The original password still works, so the refused second creation of "Cat" did not replace
    // it.
    EXPECT_EQ(SignIn("Cat", "12345678").status, 200);
}

TEST_F(BackupAccountsTest, GuessingOneNameIsLimitedWhateverTheAddress) {
    ASSERT_EQ(Create("Target", "the real password").status, 200);
    // The test leaves the exact limit open and asks only that it falls within eight guesses. If
    // five were answered as plain wrong passwords, `refused` would end at 3.
    int refused = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (SignIn("Target", "guess " + std::to_string(attempt)).code() == "rate_limited") ++refused;
    }
    EXPECT_GT(refused, 0);
    // Even the right password waits now; another name does not.
    EXPECT_EQ(SignIn("Target", "the real password").code(), "rate_limited");
    // Sent from the same address as the guesses, so its success shows that the limit has not shut
    // out the whole address.
    EXPECT_EQ(Create("Bystander", "12345678").status, 200);
}

// The stored row of the SQLite engine (nothing else reads its file).
std::string StoredHash(const std::string& database) {
    // Returns an empty string when the file, the table or a row is missing, which then fails the
    // caller's prefix check. Only the first row is read, so the database should hold a single
    // account.
    sqlite3* db = nullptr;
    std::string hash;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT password_hash FROM backup_passwords", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            // Copied into a string here because SQLite's text pointer is no longer valid once the
            // statement is finalized.
            hash = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        // Finalizing comes before closing, since `sqlite3_close` refuses while a statement is
        // open. After a failed prepare `query` is null, and finalizing null does nothing.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return hash;
}

TEST_F(BackupAccountsTest, OnlyAnArgon2idHashOfThePasswordIsKeptAndItOutlivesARestart) {
    ASSERT_EQ(Create("Stored", "plain text secret").status, 200);
    // Waits for the process to end, so the file is read with no server writing to it, and the
    // sign-in below has to work from what was stored.
    server.Stop();
    if (!ServerProcess::OnPostgres()) {
        std::string hash = StoredHash(server.database());
        // With start position 0, `rfind` can match only at the very beginning, which makes this a
        // prefix test. It also catches an empty hash, which the next check alone would accept.
        EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
        EXPECT_EQ(hash.find("plain text secret"), std::string::npos);
    }
    // The port is read again after the start, since the fixture's client was built with the port
    // of the first run.
    server.Start();
    Client again(server.port());
    EXPECT_EQ(again.Post("/v1/backup-account/sign-in",
                         {{"title_id", "tabby"}, {"name", "Stored"}, {"password", "plain text secret"}})
                  .status,
              200);
}

}  // namespace
}  // namespace tabby::server::testing
