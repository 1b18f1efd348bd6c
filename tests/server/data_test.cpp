// Title data, user data, the mailbox, remote settings and analytics over HTTP.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Writes through the data endpoints as a player or as the operator, then reads back over HTTP and
// compares the JSON. DataTest gives each test its own server with default limits and one logged-in
// player; DataQuotaTest does the same with tiny quotas. In both fixtures the members initialize in
// declaration order, so the server must come first, then the client that uses its port, then the
// login. Tests that need a second player log in with another device name.
class DataTest : public ::testing::Test {
protected:
    ServerProcess server;
    Client client{server.port()};
    std::string player_id;
    std::string token = client.Login("phone-1", player_id);
};

TEST_F(DataTest, TitleDataIsPublishedByTheOperatorAndReadWhole) {
    // With nothing stored the reply holds an empty object, not null.
    EXPECT_EQ(client.Post("/v1/title-data/get", {}, token).body["data"], nlohmann::json::object());
    // Keys are case-sensitive: SPRING and Spring are two entries.
    ASSERT_EQ(client.Operator("/v1/admin/title-data/set", {{"data", {{"SPRING", "100"}, {"Spring", "5"}}}}).status, 200);
    // A set merges into what is there: SPRING is replaced and Spring, which is not named, stays.
    ASSERT_EQ(client.Operator("/v1/admin/title-data/set", {{"data", {{"SPRING", "200"}}}}).status, 200);
    EXPECT_EQ(client.Post("/v1/title-data/get", {}, token).body["data"],
              nlohmann::json({{"SPRING", "200"}, {"Spring", "5"}}));

    // An unknown key is no error; it is just left out of the count, so two keys give 1.
    Reply removed = client.Operator("/v1/admin/title-data/remove", {{"keys", {"Spring", "missing"}}});
    EXPECT_EQ(removed.body["removed"], 1);
    EXPECT_EQ(client.Post("/v1/title-data/get", {}, token).body["data"], nlohmann::json({{"SPRING", "200"}}));
}

TEST_F(DataTest, UserDataKeepsValueTimeAndPermission) {
    // No permission is given, so both keys start as private.
    ASSERT_EQ(client.Post("/v1/user-data/set", {{"data", {{"KilnDataGiftCode", "H4sI"}, {"coins", "5"}}}}, token).status,
              200);
    // The permission applies to the keys in this request only, so KilnDataGiftCode remains
    // private.
    ASSERT_EQ(client.Post("/v1/user-data/set", {{"data", {{"coins", "6"}}}, {"permission", "public"}}, token).status,
              200);
    Reply read = client.Post("/v1/user-data/get", {{"player_id", player_id}}, token);
    ASSERT_EQ(read.status, 200);
    // Refers into the reply, which must stay in scope while data is used.
    const nlohmann::json& data = read.body["data"];
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data["KilnDataGiftCode"]["value"], "H4sI");
    EXPECT_EQ(data["KilnDataGiftCode"]["permission"], "private");
    EXPECT_EQ(data["coins"]["value"], "6");
    EXPECT_EQ(data["coins"]["permission"], "public");
    // The time is in milliseconds since 1970; a value in seconds would have ten digits and fail
    // this bound.
    EXPECT_GT(data["coins"]["updated_at"].get<int64_t>(), 1600000000000);
}

TEST_F(DataTest, EveryReadShowsTheWritesBeforeIt) {
    for (int coins = 1; coins <= 3; ++coins) {
        // Alternates public, private, public, so both the value and the permission change on every
        // round.
        std::string permission = coins % 2 ? "public" : "private";
        // Reading first gives the server a chance to remember a reply, which the following write
        // must make outdated.
        ASSERT_EQ(client.Post("/v1/user-data/get", {}, token).status, 200);
        ASSERT_EQ(client.Post("/v1/user-data/set",
                              {{"data", {{"coins", std::to_string(coins)}}}, {"permission", permission}}, token)
                      .status,
                  200);
        Reply read = client.Post("/v1/user-data/get", {}, token);
        EXPECT_EQ(read.body["data"]["coins"]["value"], std::to_string(coins));
        EXPECT_EQ(read.body["data"]["coins"]["permission"], permission);
    }
    // A refused write changes nothing that a read shows.
    ASSERT_EQ(client.Post("/v1/user-data/set", {{"data", {{"coins", "9"}}}, {"permission", "secret"}}, token).status, 400);
    // Still the value from the last round of the loop.
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, token).body["data"]["coins"]["value"], "3");
}

TEST_F(DataTest, AnEmptyValueIsKeptAsEmpty) {
    client.Post("/v1/user-data/set", {{"data", {{"empty", ""}}}}, token);
    // An empty string does not delete the key. If it did, the lookup would give null, which does
    // not equal "".
    EXPECT_EQ(client.Post("/v1/user-data/get", {}, token).body["data"]["empty"]["value"], "");
}

TEST_F(DataTest, MailIsPutByTheOperatorAndRemovedByThePlayer) {
    EXPECT_EQ(client.Post("/v1/publisher-data/get", {}, token).body["data"], nlohmann::json::object());
    ASSERT_EQ(client.Operator("/v1/admin/mail/put",
                              {{"player_id", player_id}, {"data", {{"m1", "100 coins"}, {"m2", "hint"}, {"m3", "x"}}}})
                  .status,
              200);
    // Naming oneself reads the same mailbox as leaving player_id out, as the other reads here do.
    Reply mail = client.Post("/v1/publisher-data/get", {{"player_id", player_id}}, token);
    ASSERT_EQ(mail.body["data"].size(), 3u);
    EXPECT_EQ(mail.body["data"]["m1"]["value"], "100 coins");

    // Only m2 exists, so the count is 1 and the unknown key is passed over.
    Reply removed = client.Post("/v1/publisher-data/remove", {{"keys", {"m2", "unknown"}}}, token);
    EXPECT_EQ(removed.body["removed"], 1);
    nlohmann::json left = client.Post("/v1/publisher-data/get", {}, token).body["data"];
    EXPECT_EQ(left.size(), 2u);
    EXPECT_TRUE(left.contains("m1"));
    EXPECT_TRUE(left.contains("m3"));
}

TEST_F(DataTest, MailToAnUnknownPlayerIsNotFound) {
    EXPECT_EQ(client.Operator("/v1/admin/mail/put", {{"player_id", "0000000000000000"}, {"data", {{"m", "x"}}}}).code(),
              "not_found");
}

TEST_F(DataTest, RemoteSettingsArePublicAndSetByTheOperator) {
    // Sent without a token: this read needs no session.
    EXPECT_EQ(client.Post("/v1/remote-settings/get", {}).body["settings"], nlohmann::json::object());
    // Settings are JSON numbers, and the fraction in 120.5 has to survive storage.
    ASSERT_EQ(client.Operator("/v1/admin/remote-settings/set", {{"settings", {{"timeReward", 120.5}, {"other", 1}}}})
                  .status,
              200);
    client.Operator("/v1/admin/remote-settings/remove", {{"keys", {"other"}}});
    Reply settings = client.Post("/v1/remote-settings/get", {});
    EXPECT_EQ(settings.body["settings"], nlohmann::json({{"timeReward", 120.5}}));
}

TEST_F(DataTest, AnalyticsEventsAreCountedByName) {
    // The time is optional, and one batch may repeat a name; each occurrence counts.
    ASSERT_EQ(client.Post("/v1/analytics/events",
                          {{"events", {{{"name", "3_PlayLevel_12"}, {"time", 1700000000000}},
                                       {{"name", "3_PlayLevel_12"}},
                                       {{"name", "3_Share"}}}}},
                          token)
                  .status,
              200);
    std::string other = client.Login("phone-2");
    client.Post("/v1/analytics/events", {{"events", {{{"name", "3_Share"}}}}}, other);
    // Counts add up over players: 3_Share came once from each, 3_PlayLevel_12 twice from the
    // first.
    EXPECT_EQ(client.Operator("/v1/admin/analytics/counts", {}).body["counts"],
              nlohmann::json({{"3_PlayLevel_12", 2}, {"3_Share", 2}}));
}

// Quotas small enough for a test to reach.
class DataQuotaTest : public ::testing::Test {
protected:
    Reply Set(const nlohmann::json& data) { return client.Post("/v1/user-data/set", {{"data", data}}, token); }
    // Reduces each entry to its value. The update times cannot be predicted, so dropping them lets
    // a test compare the whole store at once.
    nlohmann::json Values() {
        nlohmann::json values = nlohmann::json::object();
        // Held in a variable because the loop below walks over references into its body.
        Reply read = client.Post("/v1/user-data/get", {}, token);
        for (const auto& [key, entry] : read.body["data"].items()) {
            values[key] = entry["value"];
        }
        return values;
    }
    // Takes the session as an argument, since the limit on names is tested for two players.
    Reply Send(const std::vector<std::string>& names, const std::string& as) {
        nlohmann::json events = nlohmann::json::array();
        for (const std::string& name : names) events.push_back({{"name", name}});
        return client.Post("/v1/analytics/events", {{"events", events}}, as);
    }

    // Bytes count keys and values together, as the sums in the test below show.
    ServerProcess server{{"--max-user-data-keys", "3", "--max-user-data-bytes", "40", "--max-event-names-per-day", "3"}};
    Client client{server.port()};
    std::string token = client.Login("phone-1");
};

TEST_F(DataQuotaTest, UserDataStaysWithinItsKeysAndBytes) {
    ASSERT_EQ(Set({{"a", "1"}, {"b", "2"}, {"c", "3"}}).status, 200);
    // A fourth key is refused whole; replacing a key does not count it twice.
    Reply fourth = Set({{"a", "9"}, {"d", "4"}});
    EXPECT_EQ(fourth.status, 413);
    EXPECT_EQ(fourth.code(), "too_large");
    // The known key in the refused batch keeps its "1" rather than taking the "9".
    EXPECT_EQ(Values(), nlohmann::json({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    ASSERT_EQ(Set({{"b", std::string(30, 'x')}}).status, 200);  // 2 + 31 + 2 = 35 bytes
    // Bytes, not characters: "é" is two, so c holding "éé" makes 2 + 31 + 5 = 38.
    ASSERT_EQ(Set({{"c", "éé"}}).status, 200);
    // "a" now takes 1 + 3 = 4 bytes, so the sum is 4 + 31 + 5 = 40, and reaching the quota exactly
    // is allowed.
    ASSERT_EQ(Set({{"a", "123"}}).status, 200);  // 40 bytes: at the quota
    EXPECT_EQ(Set({{"a", "1234"}}).code(), "too_large");  // 41 by bytes (39 by characters)
    // "c" would grow to 1 + 6 = 7 bytes, making 4 + 31 + 7 = 42.
    EXPECT_EQ(Set({{"c", "ééé"}}).code(), "too_large");
    EXPECT_EQ(Values(), nlohmann::json({{"a", "123"}, {"b", std::string(30, 'x')}, {"c", "éé"}}));
    // The quota is each player's own.
    std::string other = client.Login("phone-2");
    EXPECT_EQ(client.Post("/v1/user-data/set", {{"data", {{"a", "1"}, {"b", "2"}, {"c", "3"}}}}, other).status, 200);
}

TEST_F(DataQuotaTest, EventNamesADayAreLimitedAndRepeatsAreFree) {
    ASSERT_EQ(Send({"Play_1", "Play_2"}, token).status, 200);
    // Three events but one new name, which brings the player to exactly three names. The limit is
    // on distinct names, not events.
    ASSERT_EQ(Send({"Play_1", "Play_1", "Play_3"}, token).status, 200);
    // A batch bringing a fourth name is refused whole, the known name in it too.
    Reply fourth = Send({"Play_1", "Play_4"}, token);
    EXPECT_EQ(fourth.status, 413);
    EXPECT_EQ(fourth.code(), "too_large");
    // A player at the limit can go on sending names already used.
    ASSERT_EQ(Send({"Play_2", "Play_3"}, token).status, 200);
    std::string other = client.Login("phone-2");
    // The name refused to the first player is accepted here, because each player has a separate
    // allowance.
    ASSERT_EQ(Send({"Play_4"}, other).status, 200);
    // Play_1 is 1 + 2 = 3; the refused batch would have made it 4. Play_4 comes from the second
    // player alone.
    EXPECT_EQ(client.Operator("/v1/admin/analytics/counts", {}).body["counts"],
              nlohmann::json({{"Play_1", 3}, {"Play_2", 2}, {"Play_3", 2}, {"Play_4", 1}}));
}

}  // namespace
}  // namespace tabby::server::testing
