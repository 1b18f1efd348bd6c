// Who may call what: session tokens, players' own data, and the operator key.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "server/clock.h"
#include "tests/server/raw_socket.h"
#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

class SecurityTest : public ::testing::Test {
protected:
    ServerProcess server;
    Client client{server.port()};
};

TEST_F(SecurityTest, PlayerCallsNeedAValidSessionToken) {
    std::string token = client.Login("phone-1");
    // A token leads with its login time: forge the time, the secret, and both ends.
    auto forge = [&](size_t at) {
        std::string forged = token;
        forged[at] = forged[at] == 'a' ? 'b' : 'a';
        return forged;
    };
    const std::string tokens[] = {"", forge(0), forge(11), forge(12), forge(63), "not-a-token",
                                  std::string(64, 'g'), std::string(64, '0'), token + "0"};
    // Once answered from the server's memory of recent logins, once from the database alone.
    for (bool restarted : {false, true}) {
        if (restarted) server.Restart();
        Client fresh(server.port());
        for (const std::string& bad : tokens) {
            Reply reply = fresh.Post("/v1/user-data/set", {{"data", {{"k", "v"}}}}, bad);
            EXPECT_EQ(reply.status, 401) << bad;
            EXPECT_EQ(reply.code(), "unauthorized") << bad;
        }
        EXPECT_TRUE(fresh.Post("/v1/user-data/get", {}, token).body["data"].empty()) << restarted;
    }
}

TEST_F(SecurityTest, APlayerReadsAndWritesOnlyTheirOwnData) {
    std::string first_id;
    std::string first = client.Login("phone-1", first_id);
    std::string second = client.Login("phone-2");
    client.Post("/v1/user-data/set", {{"data", {{"secret", "mine"}}}}, first);
    client.Operator("/v1/admin/mail/put", {{"player_id", first_id}, {"data", {{"gift", "100"}}}});
    client.Post("/v1/saved-games/open", {{"name", "Data"}}, first);

    // Naming the first player is refused outright.
    for (const char* path : {"/v1/user-data/get", "/v1/publisher-data/get", "/v1/account/get"}) {
        Reply reply = client.Post(path, {{"player_id", first_id}}, second);
        EXPECT_EQ(reply.status, 403) << path;
        EXPECT_EQ(reply.code(), "forbidden") << path;
    }
    // The second player's own calls never reach the first player's rows.
    EXPECT_TRUE(client.Post("/v1/user-data/get", {}, second).body["data"].empty());
    EXPECT_TRUE(client.Post("/v1/publisher-data/get", {}, second).body["data"].empty());
    client.Post("/v1/publisher-data/remove", {{"keys", {"gift"}}}, second);
    client.Post("/v1/user-data/set", {{"data", {{"secret", "theirs"}}}}, second);
    EXPECT_TRUE(client.Post("/v1/saved-games/open", {{"name", "Data"}}, second).body["created"].get<bool>());

    EXPECT_EQ(client.Post("/v1/user-data/get", {}, first).body["data"]["secret"]["value"], "mine");
    EXPECT_TRUE(client.Post("/v1/publisher-data/get", {}, first).body["data"].contains("gift"));
}

TEST_F(SecurityTest, AWriteNamingAnotherPlayerIsForbiddenAndWritesNothing) {
    std::string first_id, second_id;
    std::string first = client.Login("phone-1", first_id);
    std::string second = client.Login("phone-2", second_id);
    client.Operator("/v1/admin/mail/put", {{"player_id", first_id}, {"data", {{"gift", "100"}}}});
    struct Case {
        const char* path;
        nlohmann::json body;
    };
    const Case cases[] = {
        {"/v1/user-data/set", {{"data", {{"k", "v"}}}}},
        {"/v1/statistics/update", {{"name", "Default"}, {"value", 5}}},
        {"/v1/saved-games/open", {{"name", "Data"}}},
        {"/v1/publisher-data/remove", {{"keys", {"gift"}}}},
        {"/v1/account/display-name", {{"display_name", "Mallory"}}},
    };
    for (const Case& c : cases) {
        nlohmann::json naming_first = c.body;
        naming_first["player_id"] = first_id;
        Reply reply = client.Post(c.path, naming_first, second);
        EXPECT_EQ(reply.status, 403) << c.path;
        EXPECT_EQ(reply.code(), "forbidden") << c.path;
        // Neither player's rows changed: the refusal comes before any write.
        EXPECT_TRUE(client.Post("/v1/user-data/get", {}, second).body["data"].empty()) << c.path;
    }
    EXPECT_TRUE(client.Post("/v1/user-data/get", {}, first).body["data"].empty());
    EXPECT_TRUE(client.Post("/v1/publisher-data/get", {}, first).body["data"].contains("gift"));
    EXPECT_TRUE(client.Post("/v1/statistics/get", {}, second).body["statistics"].empty());
    EXPECT_EQ(client.Post("/v1/account/get", {}, second).body["display_name"], "");
    // Naming oneself is the same as naming no one.
    nlohmann::json own = {{"data", {{"k", "v"}}}, {"player_id", second_id}};
    EXPECT_EQ(client.Post("/v1/user-data/set", own, second).status, 200);
}

TEST_F(SecurityTest, OperatorCallsNeedTheOperatorKey) {
    std::string token = client.Login("phone-1");
    const std::string keys[] = {"", "wrong-key-wrong-key", token, std::string(kOperatorKey) + "x"};
    for (const std::string& key : keys) {
        Reply reply = client.Post("/v1/admin/title-data/set", {{"data", {{"CODE", "1000"}}}}, key);
        EXPECT_EQ(reply.status, 401) << key;
        EXPECT_EQ(reply.code(), "unauthorized");
    }
    EXPECT_TRUE(client.Post("/v1/title-data/get", {}, token).body["data"].empty());
}

TEST_F(SecurityTest, AnAddressGuessingOperatorKeysIsThrottled) {
    EXPECT_EQ(client.Operator("/v1/admin/analytics/counts", {}).status, 200);
    // A burst of ten wrong keys is answered; after that the address is refused, the right
    // key included, until its allowance refills.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(client.Post("/v1/admin/analytics/counts", {}, "guess-" + std::to_string(i)).code(), "unauthorized");
    }
    for (const std::string& key : {std::string("guess-10"), std::string(kOperatorKey)}) {
        Reply reply = client.Post("/v1/admin/analytics/counts", {}, key);
        EXPECT_EQ(reply.status, 429) << key;
        EXPECT_EQ(reply.code(), "rate_limited") << key;
    }
}

// Logs in over a plain socket with an X-Forwarded-For header; returns the status and the
// Retry-After value ("" when absent).
std::pair<int, std::string> LoginForwardedFor(int port, const std::string& device, const std::string& forwarded) {
    std::string body = R"({"title_id":"tabby","device_id":")" + device + "\"}";
    RawSocket socket(port);
    socket.Send("POST /v1/login/device HTTP/1.1\r\nHost: t\r\nConnection: close\r\nX-Forwarded-For: " + forwarded +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    std::vector<RawResponse> responses = ParseResponses(socket.ReadUntilClosed(std::chrono::seconds(3)));
    if (responses.size() != 1) return {0, ""};
    const std::string& head = responses[0].head;
    size_t field = head.find("\r\nRetry-After: ");
    std::string retry = field == std::string::npos ? "" : head.substr(field + 15, head.find("\r\n", field + 2) - field - 15);
    return {responses[0].status, retry};
}

TEST(LoginLimitTest, OnlyTrustedProxiesNameTheClientAndARefusalSaysWhenToRetry) {
    const std::vector<std::string> limit = {"--login-rate", "1", "--login-burst", "1"};
    std::vector<std::string> behind_proxy = limit;
    behind_proxy.insert(behind_proxy.end(), {"--trusted-proxy", "10.9.0.0/16", "--trusted-proxy", "127.0.0.1"});
    struct Case {
        std::vector<std::string> flags;
        // Logins in order, each with its X-Forwarded-For and the status it gets.
        std::vector<std::pair<std::string, int>> logins;
    };
    const Case cases[] = {
        // From a trusted proxy, each forwarded client has its own allowance; the proxy's
        // own hops (10.9.x.x) are skipped, and a client cannot pose as one by adding entries.
        {behind_proxy,
         {{"203.0.113.5", 200}, {"203.0.113.5", 429}, {"203.0.113.6", 200}, {"198.51.100.1, 10.9.3.4", 200},
          {"1.2.3.4, 198.51.100.1", 429}}},
        // From anyone else the header means nothing: every login counts against the peer.
        {limit, {{"203.0.113.5", 200}, {"203.0.113.6", 429}}},
    };
    for (const Case& c : cases) {
        ServerProcess server(c.flags);
        int n = 0;
        for (const auto& [forwarded, status] : c.logins) {
            auto [got, retry_after] = LoginForwardedFor(server.port(), "device-" + std::to_string(n++), forwarded);
            EXPECT_EQ(got, status) << forwarded;
            EXPECT_EQ(retry_after, status == 429 ? "60" : "") << forwarded;
        }
    }
}

// A loopback port nothing listens on at the moment.
int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

TEST(OperatorListenTest, TheOperatorApiCanHaveAnAddressOfItsOwn) {
    int operator_port = FreeLoopbackPort();
    ServerProcess server({"--operator-listen", "127.0.0.1:" + std::to_string(operator_port)});
    Client players(server.port());
    Client operators(operator_port);
    struct Case {
        Client& client;
        const char* path;
        std::string bearer;
        int status;
    };
    const Case cases[] = {
        {players, "/v1/admin/analytics/counts", kOperatorKey, 404},
        {operators, "/v1/admin/analytics/counts", kOperatorKey, 200},
        {operators, "/v1/health", "", 404},
        {players, "/v1/remote-settings/get", "", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(c.client.Post(c.path, {}, c.bearer).status, c.status) << c.path;
    // A login on the operator address is refused too: it is not a way around the player side.
    EXPECT_EQ(operators.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "d"}}).code(), "not_found");
}

TEST_F(SecurityTest, TheLastRequestsOfABurstReachTheLogWhileTheServerIsQuiet) {
    // Lines within a burst wait for a batch; the last of them must not wait for a next request.
    for (int i = 0; i < 3; ++i) client.Post("/v1/quiet-burst-" + std::to_string(i), {});
    auto logged = [&] {
        std::ifstream in(server.access_log());
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("/v1/quiet-burst-2") != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!logged() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(logged());
}

TEST_F(SecurityTest, TheAccessLogHoldsNoSecrets) {
    std::string token = client.Login("phone-1");
    client.Post("/v1/user-data/get", {}, token);
    client.Operator("/v1/admin/analytics/counts", {});
    client.Post("/v1/%22odd%5C%FF%0A", {});  // a path that needs escaping in the log
    server.Stop();
    std::ifstream in(server.access_log());
    std::stringstream text;
    text << in.rdbuf();
    std::string log = text.str();
    EXPECT_NE(log.find("\"path\":\"/v1/user-data/get\""), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(kOperatorKey), std::string::npos);
    EXPECT_EQ(log.find("phone-1"), std::string::npos);
    // Every line is a JSON object, the odd path included.
    std::istringstream lines(log);
    int lines_read = 0;
    bool odd_path_seen = false;
    for (std::string line; std::getline(lines, line); ++lines_read) {
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        if (entry["path"] == "/v1/\"odd\\\u00ff\n") odd_path_seen = true;
    }
    EXPECT_GE(lines_read, 4);
    EXPECT_TRUE(odd_path_seen);
}

TEST(OperatorOffTest, WithoutAKeyTheOperatorApiIsOff) {
    ServerProcess server({}, /*with_operator_key=*/false);
    Client client(server.port());
    for (const std::string& key : {std::string(), std::string(kOperatorKey)}) {
        Reply reply = client.Post("/v1/admin/analytics/counts", {}, key);
        EXPECT_EQ(reply.status, 403);
        EXPECT_EQ(reply.code(), "forbidden");
    }
}

// Expiry itself is tested in-process on a clock the test moves (service_test.cpp); here the
// server's --token-lifetime reaches the tokens it hands out.
TEST(TokenExpiryTest, TheTokenLifetimeFlagSetsWhenTokensExpire) {
    ServerProcess server({"--token-lifetime", "90"});
    Client client(server.port());
    const int64_t before = tabby::server::NowMillis();
    Reply login = client.Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "phone-1"}});
    const int64_t after = tabby::server::NowMillis();
    ASSERT_EQ(login.status, 200);
    const int64_t expires_at = login.body["expires_at"].get<int64_t>();
    EXPECT_GE(expires_at, before + 90'000);
    EXPECT_LE(expires_at, after + 90'000);
}

}  // namespace
}  // namespace tabby::server::testing
