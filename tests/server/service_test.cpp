// Service::Handle in-process, the way the game's own client calls it: routing and refusals
// without HTTP, and a clock the test moves, so expiry and login rates need no waiting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::testing {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kStart = 1'800'000'000'000;  // a fixed wall-clock time, in milliseconds
constexpr int64_t kMinute = 60'000;

struct Answer {
    int status = 0;
    nlohmann::json body;
    // A successful reply gives an empty code, so a test that expects a refusal by its code also
    // fails when the call goes through.
    std::string code() const { return body.contains("error") ? body["error"]["code"].get<std::string>() : ""; }
};

// Gives each test a Service over its own SQLite file. The constructor does not start it, so that a
// test can first change options_; Start must then come before any Call, Login or Bearer. Time
// stands still until the test assigns now_, which the service reads through the clock option.
class InProcessService : public ::testing::Test {
protected:
    InProcessService() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time off each other's
        // files.
        path_ = fs::temp_directory_path() /
                ("tabby-service-" + std::to_string(getpid()) + "-" + test->name() + ".db");
        RemoveDatabase();
        options_.clock = [this] { return now_.load(); };
        options_.operator_key = "operator-test-key";
    }
    ~InProcessService() override {
        // The service has to let go of the database before its files are deleted.
        service_.reset();
        RemoveDatabase();
    }

    // Starts the service, or starts it again over the same database.
    void Start() {
        // The old service is destroyed first, so two of them do not have the same database open;
        // what the new one knows of earlier calls comes from the file.
        service_.reset();
        sqlite::SqliteOptions storage;
        storage.path = path_.string();
        service_ = std::make_unique<Service>(std::make_unique<sqlite::SqliteStorage>(storage), options_);
    }

    Answer Call(const std::string& method, const std::string& path, const std::string& body,
                const std::string& authorization = "", const std::string& address = "") {
        // The request takes authorization before body, the other way round from Call's own
        // parameters; both are strings, so a mix-up would still compile.
        Response response = service_->Handle({method, path, authorization, body, address});
        Answer answer{response.status, nlohmann::json::parse(response.body, nullptr, false)};
        EXPECT_TRUE(answer.body.is_object()) << method << " " << path << ": " << response.body;
        return answer;
    }
    Answer Login(const std::string& device, const std::string& address = "") {
        // The device name is pasted into the JSON unescaped, so it must not contain quotes or
        // backslashes.
        return Call("POST", "/v1/login/device", R"({"title_id":"tabby","device_id":")" + device + R"("})", "", address);
    }
    std::string Bearer(const std::string& device) {
        Answer login = Login(device);
        EXPECT_EQ(login.status, 200) << login.body;
        // Without a token in the reply this is just "Bearer ", and the failure has already been
        // recorded by the check above.
        return "Bearer " + login.body.value("session_token", std::string());
    }

    void RemoveDatabase() const {
        // SQLite may keep -wal and -shm files beside the database, and a stale one must not meet a
        // new database of the same name. Removing a file that does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_.string() + suffix);
    }

    // Atomic, so the clock may be read on another thread while a test moves it.
    std::atomic<int64_t> now_{kStart};
    ServiceOptions options_;
    std::unique_ptr<Service> service_;

private:
    fs::path path_;
};

TEST_F(InProcessService, ATokenLastsItsLifetimeAndNotAMillisecondLonger) {
    options_.token_lifetime_ms = 10 * kMinute;
    Start();
    const std::string token = Bearer("phone-1");
    Answer login = Login("phone-2");
    EXPECT_EQ(login.body["expires_at"].get<int64_t>(), kStart + 10 * kMinute) << "the stored time is the clock's";

    // The lifetime is 600,000 ms, so the token still works 599,999 ms after the login and is
    // refused at exactly 600,000: the expiry time itself is already too late.
    now_ = kStart + 10 * kMinute - 1;
    EXPECT_EQ(Call("POST", "/v1/user-data/get", "{}", token).status, 200);
    now_ = kStart + 10 * kMinute;
    EXPECT_EQ(Call("POST", "/v1/user-data/get", "{}", token).code(), "unauthorized");
    // After a restart only the database can answer, and it reads the same clock.
    Start();
    EXPECT_EQ(Call("POST", "/v1/user-data/get", "{}", token).code(), "unauthorized");
    // The same device can log in again at the moved time, so what ended was the session and not
    // the player.
    EXPECT_EQ(Call("POST", "/v1/user-data/get", "{}", Bearer("phone-1")).status, 200);
}

TEST_F(InProcessService, AnAddressGetsItsBurstOfLoginsThenOneAMinute) {
    // One login a minute after a burst of three. The three calls below use up the burst while the
    // clock stands still, so the fourth is refused.
    options_.login_rate = {1, 3};
    Start();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Login("d", "10.0.0.1").status, 200) << "login " << i;
    Answer limited = Login("d", "10.0.0.1");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.code(), "rate_limited");
    EXPECT_EQ(Login("d", "10.0.0.2").status, 200) << "another address has its own burst";
    EXPECT_EQ(Login("d").status, 200) << "an in-process caller has no address and no limit";

    // At 59,999 ms the next login is not yet earned; at 60,000 ms exactly one is, and the call
    // after it is refused again. The refused attempts in between do not push that moment back.
    now_ = kStart + kMinute - 1;
    EXPECT_EQ(Login("d", "10.0.0.1").code(), "rate_limited");
    now_ = kStart + kMinute;
    EXPECT_EQ(Login("d", "10.0.0.1").status, 200);
    EXPECT_EQ(Login("d", "10.0.0.1").code(), "rate_limited");
}

struct RefusedCall {
    const char* what;
    std::string method;
    std::string path;
    std::string body;
    std::string authorization;  // "player" is replaced by a fresh player's token
    int status;
    const char* code;
};

TEST_F(InProcessService, RefusesWhatItCannotServeWithTheMatchingError) {
    // Small enough to exceed with 65 spaces, yet large enough for the 42-byte login that Bearer
    // sends. Spaces alone are not JSON either, so expecting too_large for them also checks that
    // the size is judged before the content.
    options_.limits.max_body_bytes = 64;
    Start();
    const std::string player = Bearer("phone-1");
    const RefusedCall calls[] = {
        {"an unknown path", "POST", "/v1/nothing-here", "{}", "", 404, "not_found"},
        {"the wrong method", "GET", "/v1/user-data/get", "{}", "player", 405, "method_not_allowed"},
        {"a body that is not JSON", "POST", "/v1/user-data/get", "{\"data\":", "player", 400, "bad_json"},
        {"a body that is not an object", "POST", "/v1/user-data/get", "[1]", "player", 400, "bad_json"},
        {"a body over the limit", "POST", "/v1/user-data/set", std::string(65, ' '), "player", 413, "too_large"},
        {"a player call without a token", "POST", "/v1/user-data/get", "{}", "", 401, "unauthorized"},
        {"a player call with another scheme", "POST", "/v1/user-data/get", "{}", "Basic abc", 401, "unauthorized"},
        {"an operator call with a player's token", "POST", "/v1/admin/title-data/set", R"({"data":{}})", "player", 401,
         "unauthorized"},
        {"a login for another title", "POST", "/v1/login/device", R"({"title_id":"x","device_id":"d"})", "", 404,
         "not_found"},
        {"a login without its field", "POST", "/v1/login/device", R"({"title_id":"tabby"})", "", 400, "missing_field"},
        {"a field of the wrong type", "POST", "/v1/login/device", R"({"title_id":"tabby","device_id":7})", "", 400,
         "wrong_type"},
    };
    for (const RefusedCall& call : calls) {
        // The table is written with the word "player" because the token does not exist until the
        // login above; other values, such as "Basic abc", are sent as they stand.
        const std::string authorization = call.authorization == "player" ? player : call.authorization;
        Answer answer = Call(call.method, call.path, call.body, authorization);
        EXPECT_EQ(answer.status, call.status) << call.what << ": " << answer.body;
        EXPECT_EQ(answer.code(), call.code) << call.what;
        EXPECT_FALSE(answer.body["error"].value("message", std::string()).empty()) << call.what;
    }
}

TEST_F(InProcessService, AnEmptyBodyReadsAsAnEmptyObjectAndDataRoundTrips) {
    Start();
    const std::string player = Bearer("phone-1");
    EXPECT_EQ(Call("POST", "/v1/user-data/get", "", player).status, 200);
    Answer set = Call("POST", "/v1/user-data/set", R"({"data":{"coins":"300"}})", player);
    ASSERT_EQ(set.status, 200) << set.body;
    Answer got = Call("POST", "/v1/user-data/get", "", player);
    ASSERT_EQ(got.status, 200) << got.body;
    // Searching the whole dumped reply for the quoted value keeps the check independent of where
    // the reply nests the data.
    EXPECT_NE(got.body.dump().find("\"300\""), std::string::npos) << got.body;
    EXPECT_EQ(Call("POST", "/v1/user-data/get", "", Bearer("phone-2")).body.dump().find("\"300\""), std::string::npos)
        << "another player does not see it";
}

TEST_F(InProcessService, EventNamesAreCountedPerUtcDay) {
    options_.limits.max_event_names_per_day = 2;
    Start();
    const std::string player = Bearer("phone-1");
    auto send = [&](const char* name) {
        return Call("POST", "/v1/analytics/events", std::string(R"({"events":[{"name":")") + name + R"("}]})", player);
    };
    constexpr int64_t kDay = 24 * 60 * kMinute;
    // Rounds down to the start of the UTC day and adds one day. kStart is 28,800,000 ms past
    // midnight, which is 08:00, so next_day is kStart plus 57,600,000 ms, 16 hours later. The
    // token from kStart is still used then, so the default lifetime must cover that.
    const int64_t next_day = kStart - kStart % kDay + kDay;
    ASSERT_EQ(send("a").status, 200);
    ASSERT_EQ(send("b").status, 200);
    now_ = next_day - 1;
    // In the day's last millisecond "c" would be a third name and is refused, while "a" has
    // already been counted and still passes.
    EXPECT_EQ(send("c").code(), "too_large");
    EXPECT_EQ(send("a").status, 200);
    // A new day by the server's clock starts a new allowance.
    now_ = next_day;
    // "c" and "d" fill the new day's allowance of two, so "e" is the one refused; the refused "c"
    // of the day before has left nothing behind.
    EXPECT_EQ(send("c").status, 200);
    EXPECT_EQ(send("d").status, 200);
    EXPECT_EQ(send("e").code(), "too_large");
}

TEST_F(InProcessService, AnIdempotencyKeyIsRememberedForADay) {
    // The clock moves a full 24 hours below, and the player's token must still be valid then.
    options_.token_lifetime_ms = 48 * 60 * kMinute;  // one session for the whole test
    Start();
    const std::string player = Bearer("phone-1");
    Answer opened = Call("POST", "/v1/saved-games/open", R"({"name":"Data"})", player);
    ASSERT_EQ(opened.status, 200) << opened.body;
    // The request is built once and sent unchanged each time, so the key, the data and the
    // revision it starts from are the same in every commit.
    const std::string commit = R"({"name":"Data","revision":)" + opened.body["revision"].dump() +
                               R"(,"data":"b25l","idempotency_key":"k"})";
    Answer first = Call("POST", "/v1/saved-games/commit", commit, player);
    ASSERT_EQ(first.status, 200) << first.body;
    now_ = kStart + 24 * 60 * kMinute - 1;
    // One millisecond before the day is over, the repeat gets the first answer back whole, with
    // the same revision. This repeat does not renew the key, which is forgotten a millisecond
    // later, counted from the first commit.
    EXPECT_EQ(Call("POST", "/v1/saved-games/commit", commit, player).body, first.body);
    // A day later the key is forgotten: the same request is a new commit, here from a
    // revision that has been replaced, so it is stored beside the first as a conflict.
    now_ = kStart + 24 * 60 * kMinute;
    Answer later = Call("POST", "/v1/saved-games/commit", commit, player);
    ASSERT_EQ(later.status, 200) << later.body;
    EXPECT_NE(later.body["revision"], first.body["revision"]);
    EXPECT_TRUE(later.body["conflict"].get<bool>());
    // And the key now stands for that commit.
    EXPECT_EQ(Call("POST", "/v1/saved-games/commit", commit, player).body, later.body);
}

}  // namespace
}  // namespace tabby::server::testing
