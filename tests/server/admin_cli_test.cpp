// `tabby-server admin ...` against a running server.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Runs the admin command with the operator key in the environment, as operators are told to.
CommandRun Admin(const ServerProcess& server, const std::string& key, const std::string& args) {
    // The key sits in single quotes so the shell passes it on as it is, which holds only for keys
    // without a single quote. `args` goes in unquoted, so each caller quotes its own values:
    // `SPRING '100 coins'` reaches the command as two arguments.
    std::string command = "TABBY_OPERATOR_KEY='" + key + "' " TABBY_SERVER_BINARY " admin --server http://127.0.0.1:" +
                          std::to_string(server.port()) + " " + args;
    return RunCommand(command);
}

TEST(AdminCliTest, CommandsReachTheOperatorApi) {
    ServerProcess server;
    Client client(server.port());
    std::string player_id;
    // Must run before the table below: it fills `player_id`, which the mail case copies into its
    // arguments and the lookup case points into through `c_str()`.
    std::string token = client.Login("phone-1", player_id);

    struct Case {
        std::string args;
        const char* expect_in_output;
    };
    const Case cases[] = {
        {"title-data set SPRING '100 coins'", "\"updated\":1"},
        {"mail put " + player_id + " comp-1 '200 coins'", "\"updated\":1"},
        {"remote-settings set timeReward 300", "\"updated\":1"},
        {"player lookup --device-id phone-1", player_id.c_str()},
        {"analytics counts", "\"counts\""},
    };
    for (const Case& c : cases) {
        CommandRun run = Admin(server, kOperatorKey, c.args);
        EXPECT_EQ(run.exit_code, 0) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.expect_in_output), std::string::npos) << c.args << ": " << run.output;
    }
    // Reading back through the player calls shows that the writes took effect in the running
    // server, beyond the command's own report. The 300 is compared as a number, so a setting
    // stored as the text "300" would fail.
    EXPECT_EQ(client.Post("/v1/title-data/get", {}, token).body["data"]["SPRING"], "100 coins");
    EXPECT_EQ(client.Post("/v1/publisher-data/get", {}, token).body["data"]["comp-1"]["value"], "200 coins");
    EXPECT_EQ(client.Post("/v1/remote-settings/get", {}).body["settings"]["timeReward"], 300);

    CommandRun refused = Admin(server, "not-the-operator-key", "title-data remove SPRING");
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.output.find("unauthorized"), std::string::npos) << refused.output;
    // The value is still there, so the refused removal had no effect.
    EXPECT_EQ(client.Post("/v1/title-data/get", {}, token).body["data"]["SPRING"], "100 coins");
}

TEST(AdminCliTest, AShortOperatorKeyStopsTheServerFromStarting) {
    EXPECT_THROW(ServerProcess({"--operator-key", "short"}), std::runtime_error);
}

TEST(AdminCliTest, AGuessableOperatorKeyStopsTheServerFromStarting) {
    // Long enough, but repetitive or from a tiny alphabet.
    for (const std::string& key : {std::string(64, 'a'), std::string("abababababababababababababababababababab"),
                                   std::string("test-operator-key-0123456789"), std::string("0101010101") + std::string(54, '1')}) {
        // The constructor itself has to throw. The last key is 10 + 54 = 64 characters long but
        // uses only two different ones, so length alone does not get a key accepted.
        EXPECT_THROW(ServerProcess({"--operator-key", key}), std::runtime_error) << key;
    }
    // The counterpart to the refusals: without it, a server that turned down every key would pass
    // this test.
    ServerProcess strong({"--operator-key", "Vb7q2LxN9d4KfRz0TcW8mYp3HsJ6gUe1AaQiXoEnBl5S"});
    EXPECT_EQ(Client(strong.port()).Post("/v1/admin/analytics/counts", {}, "Vb7q2LxN9d4KfRz0TcW8mYp3HsJ6gUe1AaQiXoEnBl5S").status,
              200);
}

}  // namespace
}  // namespace tabby::server::testing
