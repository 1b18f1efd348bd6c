// Statistics and leaderboard pages over HTTP: order, ties, pages, around a player, friends.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

using Rows = std::vector<std::string>;

// A signed-in account: Login returns the token and fills in the id through its second argument.
struct Player {
    std::string id;
    std::string token;
};

class LeaderboardTest : public ::testing::Test {
protected:
    // Signs a player in, names them and posts their first score. The order of Join calls matters:
    // of two players who join with the same score, the one who joined earlier reached it earlier
    // and ranks higher.
    Player Join(const std::string& name, int score) {
        Player p;
        p.token = client.Login("device-" + name, p.id);
        // The name has to be set because RowsOf identifies each row by its display name.
        client.Post("/v1/account/display-name", {{"display_name", name}}, p.token);
        // An EXPECT and not an ASSERT, since the fatal macros only compile in functions that
        // return void.
        EXPECT_EQ(Post(p, "/v1/statistics/update", {{"name", "Default"}, {"value", score}}).status, 200);
        return p;
    }
    Reply Post(const Player& p, const std::string& path, const nlohmann::json& body) {
        return client.Post(path, body, p.token);
    }
    // "name:value@position" for each row, to compare whole pages at once.
    static std::vector<std::string> RowsOf(const Reply& reply) {
        std::vector<std::string> out;
        for (const auto& row : reply.body["rows"]) {
            // A row with value 50 at position 2 for player a becomes "a:50@2", so one comparison
            // covers who is listed, the score and the order.
            out.push_back(row["display_name"].get<std::string>() + ":" + std::to_string(row["value"].get<int>()) +
                          "@" + std::to_string(row["position"].get<int>()));
        }
        return out;
    }

    // The server must be declared before the client: members are built in this order, and the
    // client's initializer reads the server's port. The test framework makes a new fixture for
    // each test, so no scores carry over from one test to the next.
    ServerProcess server;
    Client client{server.port()};
};



TEST_F(LeaderboardTest, TiesGoToWhoReachedTheScoreFirst) {
    // Both a and c score 50, but a joins first, so a holds the earlier moment at that score.
    Player a = Join("a", 50);
    Join("b", 70);
    Join("c", 50);
    Join("d", 90);
    // a reaches 50 again: an unchanged value keeps its original moment.
    Post(a, "/v1/statistics/update", {{"name", "Default"}, {"value", 50}});

    // No start is sent, so the page begins at the top of the board.
    Reply page = Post(a, "/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}});
    ASSERT_EQ(page.status, 200);
    // Positions count from 0, and tied players get separate ones: a and c both have 50 but stand
    // at 2 and 3.
    EXPECT_EQ(RowsOf(page), (Rows{"d:90@0", "b:70@1", "a:50@2", "c:50@3"}));
    EXPECT_EQ(page.body["total"], 4);

    // Leaving the value and coming back counts as reaching it anew.
    Post(a, "/v1/statistics/update", {{"name", "Default"}, {"value", 10}});
    // This second arrival at 50 is later than c's, so a drops from position 2 to 3 although the
    // score is the same as before.
    Post(a, "/v1/statistics/update", {{"name", "Default"}, {"value", 50}});
    EXPECT_EQ(RowsOf(Post(a, "/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 10}})),
              (Rows{"d:90@0", "b:70@1", "c:50@2", "a:50@3"}));
}

TEST_F(LeaderboardTest, PagesStartWhereAskedAndStopAtTheEnd) {
    Player first = Join("p0", 100);
    // Scores run from 100 down to 94 over seven players, so player i has the score 100 - i and
    // stands at position i.
    for (int i = 1; i < 7; ++i) Join("p" + std::to_string(i), 100 - i);
    EXPECT_EQ(RowsOf(Post(first, "/v1/leaderboard/page", {{"statistic", "Default"}, {"start", 2}, {"max_count", 3}})),
              (Rows{"p2:98@2", "p3:97@3", "p4:96@4"}));
    // Only positions 5 and 6 remain from here, so a request for three rows gets two.
    EXPECT_EQ(RowsOf(Post(first, "/v1/leaderboard/page", {{"statistic", "Default"}, {"start", 5}, {"max_count", 3}})),
              (Rows{"p5:95@5", "p6:94@6"}));
    // A start past the last position gives a page without rows, not an error.
    EXPECT_TRUE(RowsOf(Post(first, "/v1/leaderboard/page", {{"statistic", "Default"}, {"start", 9}, {"max_count", 3}}))
                    .empty());
}

TEST_F(LeaderboardTest, APageShowsProfileChangesMadeAfterItWasFirstRead) {
    Player a = Join("a", 5);
    // Both reads send this same query and no score changes between them. A page reused whole from
    // the first read would therefore still show the old profile.
    nlohmann::json query = {{"statistic", "Default"}, {"max_count", 5}, {"profile", {"avatar_url", "country"}}};
    Reply before = Post(a, "/v1/leaderboard/page", query);
    // A country that was never set arrives as an empty string when asked for; the field is not
    // left out.
    EXPECT_EQ(before.body["rows"][0]["country"], "");
    Post(a, "/v1/account/country", {{"country", "FR"}});
    Post(a, "/v1/account/avatar", {{"avatar_url", "https://pics.test/a.png"}});
    Reply after = Post(a, "/v1/leaderboard/page", query);
    EXPECT_EQ(after.body["rows"][0]["country"], "FR");
    EXPECT_EQ(after.body["rows"][0]["avatar_url"], "https://pics.test/a.png");
    // The player id comes with the row although the profile list doesn't ask for it.
    EXPECT_EQ(after.body["rows"][0]["player_id"], a.id);
    // Without asking for them, the profile fields stay out.
    Reply plain = Post(a, "/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 5}});
    EXPECT_FALSE(plain.body["rows"][0].contains("country"));
}

TEST_F(LeaderboardTest, AroundAPlayerCentresThemWhereTheEndsAllow) {
    std::vector<Player> players;
    for (int i = 0; i < 9; ++i) players.push_back(Join("p" + std::to_string(i), 100 - i));
    // Asks for the rows around a player as seen by `who`. An empty target leaves player_id out of
    // the request, which makes the caller the centre.
    auto around = [&](const Player& who, const std::string& target, int count) {
        nlohmann::json body = {{"statistic", "Default"}, {"max_count", count}};
        if (!target.empty()) body["player_id"] = target;
        return RowsOf(Post(who, "/v1/leaderboard/around", body));
    };
    // With three rows around position 4 there is one neighbour on each side.
    EXPECT_EQ(around(players[4], "", 3), (Rows{"p3:97@3", "p4:96@4", "p5:95@5"}));
    // Nobody stands above position 0, so the window shifts down and still holds three rows, 0 to
    // 2.
    EXPECT_EQ(around(players[0], "", 3), (Rows{"p0:100@0", "p1:99@1", "p2:98@2"}));
    // At the bottom it shifts up in the same way: position 8 is last, so the rows are 6 to 8.
    EXPECT_EQ(around(players[8], "", 3), (Rows{"p6:94@6", "p7:93@7", "p8:92@8"}));
    // The centre can be someone other than the caller: p0 asks about p6, and a count of one
    // returns just that row.
    EXPECT_EQ(around(players[0], players[6].id, 1), (Rows{"p6:94@6"}));

    // This player has an account but has never posted a score. That gives an empty list, while
    // naming an id the server can't find is an error.
    Player unranked;
    unranked.token = client.Login("device-none", unranked.id);
    EXPECT_TRUE(around(unranked, "", 5).empty());
    EXPECT_EQ(Post(unranked, "/v1/leaderboard/around", {{"statistic", "Default"}, {"max_count", 1},
                                                        {"player_id", "FFFFFFFFFFFFFFFF"}})
                  .code(),
              "not_found");
}

TEST_F(LeaderboardTest, FriendsPageRanksOnlyThePlayerAndTheirFriends) {
    Player me = Join("me", 40);
    Player f1 = Join("f1", 60);
    // The stranger has the best score and is nobody's friend here. On the full board "me" would
    // stand at position 2, behind the stranger and f1, so position 1 below shows that places are
    // counted among friends only.
    Join("stranger", 99);
    Player f2 = Join("f2", 10);
    // These must succeed before going on, because the pages below are built from the friendships.
    ASSERT_EQ(Post(me, "/v1/friends/add", {{"player_id", f1.id}}).status, 200);
    ASSERT_EQ(Post(me, "/v1/friends/add", {{"player_id", f2.id}}).status, 200);
    EXPECT_EQ(Post(me, "/v1/friends/get", {}).body["friends"].size(), 2u);

    nlohmann::json query = {{"statistic", "Default"}, {"max_count", 10}};
    Reply page = Post(me, "/v1/leaderboard/friends", query);
    EXPECT_EQ(RowsOf(page), (Rows{"f1:60@0", "me:40@1", "f2:10@2"}));
    EXPECT_EQ(page.body["total"], 3);
    // Start and count apply to the friends' board too: skipping one row and taking one leaves the
    // middle of the three.
    query["start"] = 1;
    query["max_count"] = 1;
    EXPECT_EQ(RowsOf(Post(me, "/v1/leaderboard/friends", query)), (Rows{"me:40@1"}));

    // Without f1 the others move up, "me" from 1 to 0 and f2 from 2 to 1, so positions follow the
    // current friend list.
    Post(me, "/v1/friends/remove", {{"player_id", f1.id}});
    EXPECT_EQ(RowsOf(Post(me, "/v1/leaderboard/friends", {{"statistic", "Default"}, {"max_count", 10}})),
              (Rows{"me:40@0", "f2:10@1"}));
    EXPECT_EQ(Post(me, "/v1/friends/add", {{"player_id", me.id}}).code(), "invalid_value");
}

TEST_F(LeaderboardTest, StatisticsAreReadByName) {
    Player a = Join("a", 7);
    Reply all = Post(a, "/v1/statistics/get", {});
    // Compares the whole array, so an additional statistic or an unexpected field in the entry
    // would fail as well.
    EXPECT_EQ(all.body["statistics"], nlohmann::json::parse(R"([{"name":"Default","value":7}])"));
    EXPECT_EQ(Post(a, "/v1/statistics/get", {{"names", {"Default"}}}).body["statistics"][0]["value"], 7);

    // A declared statistic that the player has never set is left out of the answer. It is neither
    // reported as 0 nor treated as unknown.
    Player fresh;
    fresh.token = client.Login("fresh", fresh.id);
    EXPECT_TRUE(Post(fresh, "/v1/statistics/get", {{"names", {"Default"}}}).body["statistics"].empty());
}

TEST_F(LeaderboardTest, UnknownStatisticsAndOversizedPagesAreRefused) {
    // The score of 1 is also the value the last check expects to find after all the refusals.
    Player a = Join("a", 1);
    struct Case {
        const char* path;
        nlohmann::json body;
        int status;
        const char* code;
    };
    // Each case breaks one rule. In the second, a single unknown name fails the whole read
    // although "Default" exists. The last two separate a wrong kind of number, 1.5, from a whole
    // number that is out of range, 4294967296, which is 2 to the power 32.
    const Case cases[] = {
        {"/v1/statistics/update", {{"name", "Nope"}, {"value", 1}}, 404, "unknown_statistic"},
        {"/v1/statistics/get", {{"names", {"Default", "Nope"}}}, 404, "unknown_statistic"},
        {"/v1/leaderboard/page", {{"statistic", "Nope"}, {"max_count", 1}}, 404, "unknown_statistic"},
        {"/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 101}}, 413, "too_large"},
        {"/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 0}}, 400, "invalid_value"},
        {"/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 5}, {"start", -1}}, 400, "invalid_value"},
        {"/v1/leaderboard/page", {{"statistic", "Default"}, {"max_count", 5}, {"profile", {"email"}}}, 400,
         "invalid_value"},
        {"/v1/statistics/update", {{"name", "Default"}, {"value", 1.5}}, 400, "wrong_type"},
        {"/v1/statistics/update", {{"name", "Default"}, {"value", 4294967296}}, 400, "invalid_value"},
    };
    for (const Case& c : cases) {
        Reply reply = Post(a, c.path, c.body);
        // The body is printed on failure because several cases share a path, which alone wouldn't
        // tell them apart.
        EXPECT_EQ(reply.status, c.status) << c.body.dump();
        EXPECT_EQ(reply.code(), c.code) << c.body.dump();
    }
    // Two of the refused requests were updates to "Default", and neither may have changed the
    // stored value.
    EXPECT_EQ(Post(a, "/v1/statistics/get", {}).body["statistics"][0]["value"], 1);
}

TEST(LeaderboardSetupTest, OnlyDeclaredStatisticsExist) {
    // Naming statistics on the command line replaces the default set, so "Default" is unknown to
    // this server. The tests from here on start their own servers because the fixture's runs
    // without flags.
    ServerProcess server({"--statistic", "Stars", "--statistic", "Speed"});
    Client client(server.port());
    std::string token = client.Login("d");
    EXPECT_EQ(client.Post("/v1/statistics/update", {{"name", "Speed"}, {"value", 3}}, token).status, 200);
    EXPECT_EQ(client.Post("/v1/statistics/update", {{"name", "Default"}, {"value", 3}}, token).code(),
              "unknown_statistic");
}

TEST(LeaderboardSetupTest, ABoundedStatisticRefusesValuesOutsideItsBounds) {
    // The flag reads name:lowest:highest. Coins gives no bounds and so accepts the negative value
    // below.
    ServerProcess server({"--statistic", "Default:0:240", "--statistic", "Coins"});
    Client client(server.port());
    std::string token = client.Login("d");
    struct Case {
        const char* name;
        int64_t value;
        int status;
        const char* code;  // empty when accepted
    };
    // Both ends belong to the range: 0 and 240 are accepted, while -1 and 241, one step outside,
    // are refused. The order matters, since 240 has to be the last accepted "Default" value for
    // the final check.
    const Case cases[] = {
        {"Default", 0, 200, ""},   {"Default", 240, 200, ""},   {"Default", -1, 400, "invalid_value"},
        {"Default", 241, 400, "invalid_value"}, {"Coins", 1000000, 200, ""}, {"Coins", -5, 200, ""},
    };
    for (const Case& c : cases) {
        Reply reply = client.Post("/v1/statistics/update", {{"name", c.name}, {"value", c.value}}, token);
        EXPECT_EQ(reply.status, c.status) << c.name << " " << c.value;
        EXPECT_EQ(reply.code(), c.code) << c.name << " " << c.value;
    }
    // The refused values left the last accepted ones in place.
    nlohmann::json stats = client.Post("/v1/statistics/get", {{"names", {"Default"}}}, token).body["statistics"];
    // Still 240, which was sent after 0 and before the two refused values.
    EXPECT_EQ(stats, nlohmann::json::parse(R"([{"name":"Default","value":240}])"));
}

TEST(LeaderboardSetupTest, MalformedStatisticBoundsStopTheServerFromStarting) {
    // In order: only one bound, a lowest above the highest, a bound that is no number, an empty
    // name, text after the second number, and a bound of 2 to the power 32.
    for (const char* flag : {"Default:5", "Default:9:1", "Default:a:5", ":0:5", "Default:0:5x", "Default:0:4294967296"}) {
        // The constructor starts the server and throws when that fails, so building a temporary
        // object is the whole test.
        EXPECT_THROW(ServerProcess({"--statistic", flag}), std::runtime_error) << flag;
    }
}

}  // namespace
}  // namespace tabby::server::testing
