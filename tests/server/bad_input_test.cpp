// Each kind of bad request gets its own error code and HTTP status, and writes nothing.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

// Sends malformed, oversized or misplaced requests to a server started with very small limits, and
// checks the status, the error code and the presence of a message. The fixture gives each test a
// fresh server and one logged-in player. Its members must stay in this order: the client needs the
// server's port, and Login writes into player_id, which must already be constructed. The main test
// takes a Snapshot before and after a whole run of refusals, so a write that slips through shows
// as a difference.
class BadInputTest : public ::testing::Test {
protected:
    // Everything a refused request could have touched, read back in one piece.
    nlohmann::json Snapshot() {
        // The braces build one JSON array of reply bodies, so a single == compares all the stores
        // together.
        return {client.Post("/v1/user-data/get", {}, token).body, client.Post("/v1/publisher-data/get", {}, token).body,
                client.Post("/v1/title-data/get", {}, token).body, client.Post("/v1/remote-settings/get", {}).body,
                client.Post("/v1/statistics/get", {}, token).body,
                client.Operator("/v1/admin/analytics/counts", {}).body};
    }

    // The limits are low enough for short literals to break them: a 17-byte value against 16, four
    // keys against 3, the 13-letter "waytoolongkey" against 8, and a body of over 5000 bytes
    // against 4096.
    ServerProcess server{{"--max-value-bytes", "16", "--max-keys-per-request", "3", "--max-body-bytes", "4096",
                          "--max-key-length", "8"}};
    Client client{server.port()};
    std::string player_id;
    std::string token = client.Login("phone-1", player_id);
};

TEST_F(BadInputTest, EachKindOfBadBodyHasItsErrorAndChangesNothing) {
    // Most bad user-data bodies below also try to set "keep" to "new", so a half-applied request
    // would replace this "old".
    client.Post("/v1/user-data/set", {{"data", {{"keep", "old"}}}}, token);
    nlohmann::json before = Snapshot();

    struct Case {
        const char* path;
        std::string body;
        bool as_operator;
        int status;
        const char* code;
    };
    // One byte over the value limit. The quotes are part of the text because it is pasted into raw
    // JSON.
    const std::string big_value = "\"" + std::string(17, 'v') + "\"";
    // Where a body mixes good and bad entries, the good one comes first, so a handler that stored
    // entries while still checking them would be caught.
    const Case cases[] = {
        {"/v1/user-data/set", "{\"data\":", false, 400, "bad_json"},
        {"/v1/user-data/set", "[1,2]", false, 400, "bad_json"},
        {"/v1/user-data/set", "{}", false, 400, "missing_field"},
        {"/v1/user-data/set", R"({"data":"x"})", false, 400, "wrong_type"},
        {"/v1/user-data/set", R"({"data":{"keep":"new","n":5}})", false, 400, "wrong_type"},
        {"/v1/user-data/set", R"({"data":{"keep":"new","x":)" + big_value + "}}", false, 413, "too_large"},
        {"/v1/user-data/set", R"({"data":{"keep":"new","waytoolongkey":"v"}})", false, 413, "too_large"},
        {"/v1/user-data/set", R"({"data":{"keep":"new","":"v"}})", false, 400, "invalid_value"},
        {"/v1/user-data/set", R"({"data":{"a":"1","b":"2","c":"3","d":"4"}})", false, 413, "too_large"},
        {"/v1/user-data/set", R"({"data":{"keep":"new"},"permission":"secret"})", false, 400, "invalid_value"},
        {"/v1/user-data/set", "{\"data\":{\"keep\":\"\xff\xfe\"}}", false, 400, "bad_json"},
        {"/v1/user-data/set", R"({"data":{"keep":")" + std::string(5000, 'x') + "\"}}", false, 413, "too_large"},
        {"/v1/publisher-data/remove", R"({"keys":["a",7]})", false, 400, "wrong_type"},
        {"/v1/publisher-data/remove", R"({"keys":[]})", false, 400, "invalid_value"},
        {"/v1/analytics/events", R"({"events":[{"name":"ok"},{"time":5}]})", false, 400, "missing_field"},
        {"/v1/analytics/events", R"({"events":[{"name":"ok"},{"name":"ok","time":"now"}]})", false, 400,
         "wrong_type"},
        {"/v1/statistics/update", R"({"name":"Default"})", false, 400, "missing_field"},
        {"/v1/admin/title-data/set", R"({"data":{"A":"1","B":)" + big_value + "}}", true, 413, "too_large"},
        {"/v1/admin/remote-settings/set", R"({"settings":{"t":"60"}})", true, 400, "wrong_type"},
        {"/v1/admin/mail/put", R"({"data":{"m":"x"}})", true, 400, "missing_field"},
        {"/v1/nothing-here", "{}", false, 404, "not_found"},
    };
    for (const Case& c : cases) {
        // The body goes out as raw text, since a JSON value could not express the truncated or
        // non-UTF-8 cases.
        Reply reply = client.PostRaw(c.path, c.body, c.as_operator ? kOperatorKey : token);
        // Only the first 80 characters are printed, which keeps the 5000-byte case readable.
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body.substr(0, 80);
        EXPECT_EQ(reply.code(), c.code) << c.path << " " << c.body.substr(0, 80);
        EXPECT_TRUE(reply.body["error"]["message"].is_string());
    }
    // Compared once after all the cases, so a mismatch says that some case wrote, not which one.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BadInputTest, WrongMethodIsRefused) {
    // The path exists for POST, so the answer is 405 rather than the 404 of an unknown path.
    Reply reply = client.Get("/v1/user-data/get");
    EXPECT_EQ(reply.status, 405);
    EXPECT_EQ(reply.code(), "method_not_allowed");
}

TEST_F(BadInputTest, ABodyWithoutALengthReadsAsEmpty) {
    // The health call and the remote settings need no body at all.
    EXPECT_EQ(client.Get("/v1/health").body["ok"], true);
    // An empty text is not valid JSON, yet it must not end in bad_json here.
    EXPECT_EQ(client.PostRaw("/v1/remote-settings/get", "").status, 200);
}

}  // namespace
}  // namespace tabby::server::testing
