// Logins, device links and profile fields over HTTP.
#include <map>

#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

class AccountsTest : public ::testing::Test {
protected:
    ServerProcess server;
    Client client{server.port()};
};

TEST_F(AccountsTest, DeviceLoginCreatesOnceThenFindsTheSameAccount) {
    Reply first = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-1"}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["created"].get<bool>());
    EXPECT_EQ(first.body["session_token"].get<std::string>().size(), 64u);
    EXPECT_EQ(first.body["player_id"].get<std::string>().size(), 16u);

    Reply second = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-1"}});
    ASSERT_EQ(second.status, 200);
    EXPECT_FALSE(second.body["created"].get<bool>());
    EXPECT_EQ(second.body["player_id"], first.body["player_id"]);
    EXPECT_NE(second.body["session_token"], first.body["session_token"]);

    Reply other = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-2"}});
    EXPECT_NE(other.body["player_id"], first.body["player_id"]);
}

TEST_F(AccountsTest, LoginWithoutCreateFindsOnlyKnownAccounts) {
    Reply missing = client.Post("/v1/login/custom",
                                {{"title_id", "tabby"}, {"custom_id", "gc-1"}, {"create_account", false}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.code(), "not_found");

    Reply made = client.Post("/v1/login/custom", {{"title_id", "tabby"}, {"custom_id", "gc-1"}});
    ASSERT_EQ(made.status, 200);
    EXPECT_TRUE(made.body["created"].get<bool>());
    Reply found = client.Post("/v1/login/custom",
                              {{"title_id", "tabby"}, {"custom_id", "gc-1"}, {"create_account", false}});
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.body["player_id"], made.body["player_id"]);
}

TEST_F(AccountsTest, CustomAndDeviceIdsAreSeparateNamespaces) {
    Reply device = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "same"}});
    Reply custom = client.Post("/v1/login/custom", {{"title_id", "tabby"}, {"custom_id", "same"}});
    EXPECT_TRUE(custom.body["created"].get<bool>());
    EXPECT_NE(device.body["player_id"], custom.body["player_id"]);
}

TEST_F(AccountsTest, LoginForAnotherTitleIsRefused) {
    Reply reply = client.Post("/v1/login/device", {{"title_id", "other"}, {"device_id", "phone-1"}});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.code(), "not_found");
}

TEST_F(AccountsTest, LinkingADeviceLogsItIntoTheSameAccount) {
    std::string player_id;
    std::string token = client.Login("phone-1", player_id);
    Reply link = client.Post("/v1/account/link-device", {{"device_id", "tablet-1"}}, token);
    ASSERT_EQ(link.status, 200);
    EXPECT_FALSE(link.body["already_linked"].get<bool>());
    Reply again = client.Post("/v1/account/link-device", {{"device_id", "tablet-1"}}, token);
    EXPECT_TRUE(again.body["already_linked"].get<bool>());

    Reply tablet = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "tablet-1"}});
    EXPECT_EQ(tablet.body["player_id"], player_id);
    EXPECT_FALSE(tablet.body["created"].get<bool>());
}

TEST_F(AccountsTest, LinkingADeviceOfAnotherAccountIsRefusedAndChangesNothing) {
    std::string first_id;
    std::string first = client.Login("phone-1", first_id);
    std::string second_id;
    client.Login("phone-2", second_id);

    Reply link = client.Post("/v1/account/link-device", {{"device_id", "phone-2"}}, first);
    EXPECT_EQ(link.status, 409);
    EXPECT_EQ(link.code(), "conflict");
    Reply phone2 = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-2"}});
    EXPECT_EQ(phone2.body["player_id"], second_id);
}

TEST_F(AccountsTest, ProfileFieldsAreStoredAndRead) {
    std::string player_id;
    std::string token = client.Login("phone-1", player_id);
    EXPECT_EQ(client.Post("/v1/account/display-name", {{"display_name", "Mèo Mướp"}}, token).status, 200);
    EXPECT_EQ(client.Post("/v1/account/avatar", {{"avatar_url", "https://example.test/a.png"}}, token).status, 200);
    EXPECT_EQ(client.Post("/v1/account/country", {{"country", "VN"}}, token).status, 200);

    Reply account = client.Post("/v1/account/get", {{"player_id", player_id}}, token);
    ASSERT_EQ(account.status, 200);
    EXPECT_EQ(account.body["player_id"], player_id);
    EXPECT_EQ(account.body["display_name"], "Mèo Mướp");
    EXPECT_EQ(account.body["avatar_url"], "https://example.test/a.png");
    EXPECT_EQ(account.body["country"], "VN");
    EXPECT_TRUE(account.body["social"].is_null());

    ASSERT_EQ(client.Operator("/v1/admin/players/social",
                              {{"player_id", player_id}, {"social_id", "fb-77"}, {"social_name", "Tabby Fan"}})
                  .status,
              200);
    Reply social = client.Post("/v1/account/get", {}, token);
    EXPECT_EQ(social.body["social"]["id"], "fb-77");
    EXPECT_EQ(social.body["social"]["name"], "Tabby Fan");
}

TEST_F(AccountsTest, ProfileValuesOutsideTheirFormAreRefused) {
    std::string token = client.Login("phone-1");
    struct Case {
        const char* path;
        nlohmann::json body;
        const char* code;
    };
    const Case cases[] = {
        {"/v1/account/avatar", {{"avatar_url", "file:///etc/passwd"}}, "invalid_value"},
        {"/v1/account/country", {{"country", "vn"}}, "invalid_value"},
        {"/v1/account/country", {{"country", "VNM"}}, "too_large"},
        {"/v1/account/display-name", {{"display_name", std::string(65, 'x')}}, "too_large"},
        {"/v1/account/display-name", {{"display_name", 5}}, "wrong_type"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client.Post(c.path, c.body, token).code(), c.code) << c.path << " " << c.body.dump();
    }
    Reply account = client.Post("/v1/account/get", {}, token);
    EXPECT_EQ(account.body["avatar_url"], "");
    EXPECT_EQ(account.body["country"], "");
    EXPECT_EQ(account.body["display_name"], "");
}

// Other players see these fields: a name must show as written, and an avatar must be a
// plain web address that carries no secret.
TEST_F(AccountsTest, DisplayNamesAndAvatarsMustBeSafeToShowToOthers) {
    std::string token = client.Login("phone-1");
    struct Case {
        const char* path;
        const char* field;
        std::string value;
        bool taken;
    };
    const Case cases[] = {
        {"/v1/account/display-name", "display_name", "Mèo Mướp", true},
        {"/v1/account/display-name", "display_name", "タビー 😺", true},
        {"/v1/account/display-name", "display_name", "قطة", true},                 // right to left by itself
        {"/v1/account/display-name", "display_name", "e\\u0301 a\\u200db", true},   // marks and joiners beside letters
        {"/v1/account/display-name", "display_name", "", true},                     // cleared
        {"/v1/account/display-name", "display_name", "Tab\\tby", false},
        {"/v1/account/display-name", "display_name", "Tabby\\u007f", false},
        {"/v1/account/display-name", "display_name", "Tabby\\u0085", false},       // a C1 control
        {"/v1/account/display-name", "display_name", "Tab\\u2028by", false},       // line separator
        {"/v1/account/display-name", "display_name", "\\u202egnp.exe", false},     // right-to-left override
        {"/v1/account/display-name", "display_name", "a\\u2066b\\u2069", false},   // isolate
        {"/v1/account/display-name", "display_name", "a\\u202ab\\u202c", false},   // embedding
        {"/v1/account/display-name", "display_name", "\\u200b", false},            // zero-width space only
        {"/v1/account/display-name", "display_name", "\\u200b\\u200d\\ufeff", false},
        {"/v1/account/display-name", "display_name", "\\u0301\\u0301", false},     // combining marks only
        {"/v1/account/display-name", "display_name", "\\u3164", false},            // a default-ignorable filler
        {"/v1/account/display-name", "display_name", "   ", false},
        {"/v1/account/avatar", "avatar_url", "https://cdn.example.com/avatars/42.png?size=64#x", true},
        {"/v1/account/avatar", "avatar_url", "http://example.com:8080/a.png", true},
        {"/v1/account/avatar", "avatar_url", "HTTPS://Example.COM/%C3%A9.png", true},
        {"/v1/account/avatar", "avatar_url", "", true},
        {"/v1/account/avatar", "avatar_url", "https://user:secret@example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "https://user@example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "https://:secret@example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "https://exa mple.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "https://example.com/a b.png", false},
        {"/v1/account/avatar", "avatar_url", "https://example.com/a\\tb.png", false},
        {"/v1/account/avatar", "avatar_url", "https://example.com/a\\u007f.png", false},
        {"/v1/account/avatar", "avatar_url", "https://example.com/\\u00e9.png", false},
        {"/v1/account/avatar", "avatar_url", "ftp://example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "javascript:alert(1)", false},
        {"/v1/account/avatar", "avatar_url", "//example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "https:///a.png", false},
        {"/v1/account/avatar", "avatar_url", "https://", false},
        {"/v1/account/avatar", "avatar_url", "https:example.com/a.png", false},
        {"/v1/account/avatar", "avatar_url", "https://@example.com/a.png", false},
    };
    std::map<std::string, nlohmann::json> stored = {{"display_name", ""}, {"avatar_url", ""}};
    for (const Case& c : cases) {
        // The values are written as JSON string literals so that control characters travel as escapes.
        std::string value = nlohmann::json::parse("\"" + c.value + "\"");
        Reply reply = client.Post(c.path, {{c.field, value}}, token);
        if (c.taken) {
            EXPECT_EQ(reply.status, 200) << c.field << " " << c.value << " " << reply.body.dump();
            EXPECT_EQ(reply.body[c.field], value) << c.value;
            stored[c.field] = value;
        } else {
            EXPECT_EQ(reply.code(), "invalid_value") << c.field << " " << c.value;
        }
        // A refusal leaves the last value taken.
        Reply account = client.Post("/v1/account/get", {}, token);
        EXPECT_EQ(account.body[c.field], stored[c.field]) << c.field << " after " << c.value;
    }
}

TEST_F(AccountsTest, LogoutEndsOnlyItsSessionAndRevokeEndsThemAll) {
    std::string phone = client.Login("phone-1");
    std::string tablet = client.Login("phone-1");
    std::string other = client.Login("phone-2");
    auto works = [&](const std::string& token) { return client.Post("/v1/user-data/get", {}, token).status == 200; };
    // Each token has been used once, so the cache knows it as well as storage does.
    ASSERT_TRUE(works(phone) && works(tablet) && works(other));

    EXPECT_EQ(client.Post("/v1/logout", {}, phone).body["logged_out"], true);
    EXPECT_FALSE(works(phone));
    EXPECT_EQ(client.Post("/v1/logout", {}, phone).code(), "unauthorized");
    EXPECT_TRUE(works(tablet));

    std::string laptop = client.Login("phone-1");
    EXPECT_EQ(client.Post("/v1/account/sessions/revoke", {}, tablet).body["revoked"], 2);
    EXPECT_FALSE(works(tablet));
    EXPECT_FALSE(works(laptop));
    EXPECT_TRUE(works(other));

    // Ended in storage too, not only in this process's memory; a new login still works.
    server.Restart();
    Client after(server.port());
    EXPECT_EQ(after.Post("/v1/user-data/get", {}, tablet).code(), "unauthorized");
    EXPECT_EQ(after.Post("/v1/user-data/get", {}, laptop).code(), "unauthorized");
    EXPECT_EQ(after.Post("/v1/user-data/get", {}, other).status, 200);
    EXPECT_EQ(after.Post("/v1/user-data/get", {}, after.Login("phone-1")).status, 200);
}

TEST_F(AccountsTest, UnlinkingADeviceEndsItsWayInButNeverTheLastOne) {
    std::string id, other_id;
    std::string token = client.Login("phone-1", id);
    std::string other = client.Login("phone-2", other_id);
    ASSERT_EQ(client.Post("/v1/account/link-device", {{"device_id", "tablet-1"}}, token).status, 200);
    struct Case {
        const char* device;
        int status;
        const char* code;  // empty when done
    };
    const Case cases[] = {
        {"phone-2", 404, "not_found"},  // another account's device is not touched, nor revealed
        {"nobody", 404, "not_found"},
        {"phone-1", 200, ""},
        {"phone-1", 404, "not_found"},
        {"tablet-1", 409, "conflict"},  // the last way in stays
    };
    for (const Case& c : cases) {
        Reply reply = client.Post("/v1/account/unlink-device", {{"device_id", c.device}}, token);
        EXPECT_EQ(reply.status, c.status) << c.device;
        EXPECT_EQ(reply.code(), c.code) << c.device;
    }
    Reply tablet = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "tablet-1"}});
    EXPECT_EQ(tablet.body["player_id"], id);
    Reply phone = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-1"}});
    EXPECT_TRUE(phone.body["created"].get<bool>());
    EXPECT_EQ(client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-2"}}).body["player_id"],
              other_id);
}

TEST_F(AccountsTest, ADisabledAccountCannotLogInUntilEnabledAndKeepsItsData) {
    std::string id;
    std::string token = client.Login("phone-1", id);
    ASSERT_EQ(client.Post("/v1/user-data/set", {{"data", {{"coins", "5"}}}}, token).status, 200);
    nlohmann::json login = {{"title_id", "tabby"}, {"device_id", "phone-1"}};

    EXPECT_EQ(client.Operator("/v1/admin/players/disable", {{"player_id", id}}).body["disabled"], true);
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, token).code(), "unauthorized");
    EXPECT_EQ(client.Post("/v1/login/device", login).code(), "forbidden");
    EXPECT_EQ(client.Operator("/v1/admin/players/lookup", {{"player_id", id}}).status, 200);

    EXPECT_EQ(client.Operator("/v1/admin/players/disable", {{"player_id", id}, {"disabled", false}}).body["disabled"],
              false);
    Reply again = client.Post("/v1/login/device", login);
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["created"].get<bool>());
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, again.body["session_token"]).body["data"]["coins"]["value"], "5");
    EXPECT_EQ(client.Operator("/v1/admin/players/disable", {{"player_id", "0000000000000000"}}).code(), "not_found");
}

TEST_F(AccountsTest, ASessionStoredForAnAccountAsItWasDisabledIsRefused) {
    std::string id;
    std::string token = client.Login("phone-1", id);
    // What a login racing the disable can leave behind: it read the account as enabled, and
    // its session was stored after the disable had deleted the others.
    server.Stop();
    server.RunSql("UPDATE players SET disabled_at = 1 WHERE id = '" + id + "'");
    server.Start();  // with nothing in memory
    EXPECT_EQ(Client(server.port()).Post("/v1/account/get", {}, token).code(), "unauthorized");
}

TEST_F(AccountsTest, ADeletedAccountLeavesNothingBehind) {
    // Two players with a row in every kind of table, each in the other's friend list and on
    // the leaderboard; one deletes their own account, the operator deletes the other.
    std::string ids[2], tokens[2];
    for (int i = 0; i < 2; ++i) {
        tokens[i] = client.Login("phone-" + std::to_string(i), ids[i]);
        const std::string& t = tokens[i];
        ASSERT_EQ(client.Post("/v1/account/link-device", {{"device_id", "tablet-" + std::to_string(i)}}, t).status, 200);
        ASSERT_EQ(client.Post("/v1/user-data/set", {{"data", {{"coins", "5"}}}}, t).status, 200);
        ASSERT_EQ(client.Operator("/v1/admin/mail/put", {{"player_id", ids[i]}, {"data", {{"m", "hi"}}}}).status, 200);
        ASSERT_EQ(client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 10 + i}}, t).status, 200);
        nlohmann::json opened = client.Post("/v1/saved-games/open", {{"name", "Data"}}, t).body;
        nlohmann::json commit = {{"name", "Data"}, {"revision", opened["revision"]}, {"data", "AAEC"},
                                 {"idempotency_key", "first"}};
        ASSERT_EQ(client.Post("/v1/saved-games/commit", commit, t).status, 200);
        ASSERT_EQ(client.Post("/v1/analytics/events", {{"events", {{{"name", "play"}}}}}, t).status, 200);
    }
    ASSERT_EQ(client.Post("/v1/friends/add", {{"player_id", ids[1]}}, tokens[0]).status, 200);
    ASSERT_EQ(client.Post("/v1/friends/add", {{"player_id", ids[0]}}, tokens[1]).status, 200);
    nlohmann::json page = {{"statistic", "Default"}, {"start", 0}, {"max_count", 10}};
    ASSERT_EQ(client.Post("/v1/leaderboard/page", page, tokens[0]).body["rows"].size(), 2u);

    EXPECT_EQ(client.Post("/v1/account/delete", {}, tokens[0]).body["deleted"], true);
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, tokens[0]).code(), "unauthorized");
    nlohmann::json rows = client.Post("/v1/leaderboard/page", page, tokens[1]).body["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["player_id"], ids[1]);
    EXPECT_TRUE(client.Post("/v1/friends/get", {}, tokens[1]).body["friends"].empty());
    EXPECT_EQ(client.Operator("/v1/admin/players/lookup", {{"player_id", ids[0]}}).code(), "not_found");
    EXPECT_EQ(client.Operator("/v1/admin/analytics/counts", {}).body["counts"]["play"], 1);
    // Its device ids are free again: they make a new, empty account.
    for (const char* device : {"phone-0", "tablet-0"}) {
        Reply again = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", device}});
        EXPECT_TRUE(again.body["created"].get<bool>()) << device;
        EXPECT_NE(again.body["player_id"], ids[0]);
        client.Operator("/v1/admin/players/delete", {{"player_id", again.body["player_id"]}});
    }

    EXPECT_EQ(client.Operator("/v1/admin/players/delete", {{"player_id", ids[1]}}).body["deleted"], true);
    EXPECT_EQ(client.Operator("/v1/admin/players/delete", {{"player_id", ids[1]}}).code(), "not_found");
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, tokens[1]).code(), "unauthorized");
    EXPECT_EQ(client.Operator("/v1/admin/analytics/counts", {}).body["counts"], nlohmann::json::object());
    if (ServerProcess::OnPostgres()) return;
    // Every table that holds players' rows is empty now.
    server.Stop();
    for (const char* table : {"players", "identities", "sessions", "user_data", "publisher_data", "statistic_values",
                              "friends", "saved_game_names", "saved_games", "saved_game_commits", "analytics_events",
                              "backup_passwords"}) {
        CommandRun count = RunCommand("sqlite3 '" + server.database() + "' 'SELECT COUNT(*) FROM " + table + "'");
        EXPECT_EQ(count.output, "0\n") << table;
    }
}

TEST_F(AccountsTest, OperatorLooksPlayersUpByAnyId) {
    std::string player_id;
    std::string token = client.Login("phone-1", player_id);
    client.Post("/v1/account/link-device", {{"device_id", "tablet-1"}}, token);

    for (const nlohmann::json& query : {nlohmann::json{{"player_id", player_id}},
                                        nlohmann::json{{"device_id", "tablet-1"}}}) {
        Reply found = client.Operator("/v1/admin/players/lookup", query);
        ASSERT_EQ(found.status, 200) << query.dump();
        EXPECT_EQ(found.body["player"]["player_id"], player_id);
        EXPECT_EQ(found.body["player"]["device_ids"], nlohmann::json({"phone-1", "tablet-1"}));
    }
    EXPECT_EQ(client.Operator("/v1/admin/players/lookup", {{"custom_id", "nobody"}}).code(), "not_found");
    EXPECT_EQ(client.Operator("/v1/admin/players/lookup", {{"player_id", player_id}, {"device_id", "phone-1"}}).code(),
              "invalid_value");
}

TEST(LoginRateTest, AnAddressIsLimitedToItsBurst) {
    ServerProcess server({"--login-rate", "1", "--login-burst", "3"});
    Client client(server.port());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "d"}}).status, 200);
    }
    Reply limited = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "d"}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.code(), "rate_limited");
}

}  // namespace
}  // namespace tabby::server::testing
