// The device login at start and what follows it, over both transports.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/MyKilnManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

// Googletest builds a new fixture for each test and parameter, so `backend` starts with its own
// temporary folder and, over HTTP, its own server. An `OnlineGame` is a local of the test body and
// is therefore destroyed before the backend it was built on.
class LoginScenario : public ::testing::TestWithParam<TransportKind> {
protected:
    SharedBackend backend{GetParam()};
};

TEST_P(LoginScenario, TheStartLogsTheDeviceInThenLoadsGiftCodesAndMailInThatOrder) {
    OnlineGame phone(backend, "phone");
    phone.Start();
    // Mail and gift codes complete separately, so both are awaited before the paths are compared.
    // A path is recorded when its call is sent, in sending order, which is what makes the exact
    // list below a check of order as well as content.
    ASSERT_TRUE(phone.RunUntil([&] { return MyKilnManager::Instance->isLoadedListMail; }));
    ASSERT_TRUE(phone.RunUntil([&] { return MyKilnManager::Instance->kilnListKeyGiftCode.has_value(); }));
    EXPECT_EQ(phone.sent->paths, (std::vector<std::string>{"/v1/login/device", "/v1/title-data/get",
                                                           "/v1/user-data/get", "/v1/publisher-data/get"}));
    const std::string id = MyKilnManager::Instance->KilnUserId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(phone.log().Contains("Id=" + id + "/ NewUser=True"));
    EXPECT_EQ(phone.store().GetInt("IS_SYNC_CLOUD_FIRST_TIME"), 1);
    EXPECT_TRUE(phone.log().Contains("GetMail=0"));
    EXPECT_EQ(phone.log().Count(LogLevel::Error), 0u);
}

TEST_P(LoginScenario, ALaterStartOfTheSameDeviceReachesTheSameAccountAndStillSaysNewUser) {
    std::string first;
    {
        // The scope ends the first game before the second one opens the same data folder and,
        // in-process, the same database file. The id is copied out for that reason. Both games are
        // named "phone", so both send the device id "device-phone", and that is what leads to the
        // same account.
        OnlineGame phone(backend, "phone");
        phone.Start();
        ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->IsLoggedOnKiln(); }));
        first = MyKilnManager::Instance->KilnUserId();
    }
    // The flag is never cleared, so the next start says True again.
    OnlineGame again(backend, "phone", Stored({{"IS_SYNC_CLOUD_FIRST_TIME", 1}}));
    again.Start();
    ASSERT_TRUE(again.RunUntil([] { return MyKilnManager::Instance->IsLoggedOnKiln(); }));
    EXPECT_EQ(MyKilnManager::Instance->KilnUserId(), first);
    EXPECT_TRUE(again.log().Contains("Id=" + first + "/ NewUser=True"));
}

TEST_P(LoginScenario, WithAutoLoginOffNothingIsSent) {
    OnlineGame phone(backend, "phone", Offline());
    phone.Start();
    // Something that must not happen cannot be waited for with `RunUntil`, so a fixed stretch of
    // frames gives a stray login the chance to show up in the recorded paths.
    phone.Settle();
    EXPECT_TRUE(phone.sent->paths.empty());
    EXPECT_FALSE(MyKilnManager::Instance->IsLoggedOnKiln());
}

TEST_P(LoginScenario, ACallbackWhileLoggedInRunsOnlyWhenForced) {
    OnlineGame phone(backend, "phone");
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->IsLoggedOnKiln(); }));
    size_t sentBefore = phone.sent->paths.size();
    int calls = 0;
    // The counts are checked straight after the calls, with no frames in between. The forced
    // callback therefore has to run inside `LogOnKilnDevice` itself, and the unchanged number of
    // paths shows that no second login was sent for it.
    MyKilnManager::Instance->LogOnKilnDevice([&] { ++calls; }, nullptr, false);
    EXPECT_EQ(calls, 0);
    MyKilnManager::Instance->LogOnKilnDevice([&] { ++calls; }, nullptr, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(phone.sent->paths.size(), sentBefore);
}

TEST_P(LoginScenario, AStoredSocialLoginSendsTheDisplayNameAndAvatarBeforeTheLoads) {
    OnlineGame phone(backend, "phone");
    // These settings are written before `Start`, so they are already in the store when the login
    // completes and the name and avatar are to be sent.
    phone.store().SetInt("IsLoggedOnFacebook", 1);
    phone.store().SetString("FacebookUserId", "fb-42");
    phone.store().SetString("FacebookUserName", "Tabby Cat");
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->isLoadedListMail; }));
    // An assertion rather than an expectation, because the iterator range and the body indexes
    // below would run past the end with fewer than three calls. Later paths are left out of the
    // comparison since the loads follow in the same list.
    ASSERT_GE(phone.sent->paths.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(phone.sent->paths.begin(), phone.sent->paths.begin() + 3),
              (std::vector<std::string>{"/v1/login/device", "/v1/account/display-name", "/v1/account/avatar"}));
    EXPECT_EQ(phone.sent->bodies[1]["display_name"], "Tabby Cat");
    EXPECT_EQ(phone.sent->bodies[2]["avatar_url"], MyKilnManager::Instance->pictureEndpoint + "/fb-42/picture?type=large");
    phone.Settle();
    EXPECT_EQ(phone.log().Count(LogLevel::Error), 0u);
}

TEST_P(LoginScenario, ARefusedRequestIsReportedToTheLogAndTheErrorEvent) {
    OnlineGame phone(backend, "phone");
    phone.store().SetInt("IsLoggedOnFacebook", 1);
    phone.store().SetString("FacebookUserId", "fb-42");
    phone.store().SetString("FacebookUserName", std::string(65, 'n'));  // longer than a display name may be
    phone.Start();
    std::vector<BackendError> raised;
    // Errors raised from here on are collected. The test waits for the first and then settles, so
    // a second report of the same refusal would have time to arrive and break the size check.
    MyKilnManager::Instance->KilnError = [&](const BackendError& error) { raised.push_back(error); };
    ASSERT_TRUE(phone.RunUntil([&] { return !raised.empty(); }));
    phone.Settle();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].code, "too_large");
    EXPECT_FALSE(raised[0].message.empty());
    EXPECT_TRUE(phone.log().Contains("TallyBoard.KilnErrorCallback => " + raised[0].message + "\r\n", LogLevel::Error));
    EXPECT_EQ(phone.log().Count(LogLevel::Error), 1u);
}

TEST_P(LoginScenario, TheSocialNameIsFilledInFromTheAccountOnceAndNeverAgain) {
    OnlineGame phone(backend, "phone");
    // This login bypasses the recorder and uses the game's own device id. It creates the account
    // early and yields the `player_id` that the admin call needs to attach the social name. The
    // game's login at `Start` then reaches that same account.
    nlohmann::json login = phone.DeviceLogin();
    phone.Admin("/v1/admin/players/social",
                {{"player_id", login["player_id"]}, {"social_id", "fb-7"}, {"social_name", "Mittens"}});
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->IsLoggedOnKiln(); }));
    std::optional<AccountInfo> info;
    MyKilnManager::Instance->GetKilnDisplayUserName([&](const AccountInfo& a) { info = a; });
    ASSERT_TRUE(phone.RunUntil([&] { return info.has_value(); }));
    EXPECT_EQ(phone.store().GetString("FacebookUserId"), "fb-7");
    EXPECT_EQ(phone.store().GetString("FacebookUserName"), "Mittens");
    size_t sent = phone.sent->paths.size();
    bool again = false;
    // The name is in the store by now, so this call neither sends a request nor runs its callback.
    // Both are checked after settling, because an answer would need some frames to arrive.
    MyKilnManager::Instance->GetKilnDisplayUserName([&](const AccountInfo&) { again = true; });
    phone.Settle();
    EXPECT_FALSE(again);
    EXPECT_EQ(phone.sent->paths.size(), sent);
}

TEST_P(LoginScenario, TheServiceLoginSendsTheFirstRecordedIdAndRecordsTheCallersId) {
    OnlineGame phone(backend, "phone");
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->IsLoggedOnKiln(); }));
    const std::string deviceAccount = MyKilnManager::Instance->KilnUserId();
    for (const char* id : {"G-first", "G-second"}) {
        // Declared inside the loop so that the second round cannot pass on the first round's
        // answer.
        std::optional<bool> done;
        MyKilnManager::Instance->LogOnKilnGameCenter(id, [&](bool ok) { done = ok; });
        ASSERT_TRUE(phone.RunUntil([&] { return done.has_value(); }));
        EXPECT_TRUE(*done);
        EXPECT_EQ(phone.store().GetString("GameCenterPlayerId"), id);
    }
    std::vector<std::string> sentIds;
    // `RecordingTransport` appends to `paths` and `bodies` together, so index i in one belongs to
    // index i in the other.
    for (size_t i = 0; i < phone.sent->paths.size(); ++i) {
        if (phone.sent->paths[i] == "/v1/login/custom") sentIds.push_back(phone.sent->bodies[i]["custom_id"]);
    }
    // The first round sends and records "G-first". The second is called with "G-second" but still
    // sends the recorded "G-first", and only the stored id changes to "G-second".
    EXPECT_EQ(sentIds, (std::vector<std::string>{"G-first", "G-first"}));
    EXPECT_EQ(phone.store().GetInt("IsLogOnGameCenter"), 1);
    // The device's own login is what the other calls still act for.
    EXPECT_TRUE(MyKilnManager::Instance->IsLoggedOnKiln());
    EXPECT_EQ(MyKilnManager::Instance->KilnUserId(), deviceAccount);
    std::optional<bool> stored;
    MyKilnManager::Instance->UpdateUserData(false, "After", "the service login", [&](bool ok) { stored = ok; });
    ASSERT_TRUE(phone.RunUntil([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    // Read back as the device's account: the write went there, not to the service's account.
    std::optional<TextMap> data;
    MyKilnManager::Instance->GetUserListData(false, [&](bool ok, const std::optional<TextMap>& d) {
        EXPECT_TRUE(ok);
        // An answer without data becomes an empty map, so the wait below ends and the missing key
        // is reported by the count, not by a timeout.
        data = d.value_or(TextMap{});
    });
    ASSERT_TRUE(phone.RunUntil([&] { return data.has_value(); }));
    EXPECT_EQ(data->count("After"), 1u);
}

TEST_P(LoginScenario, AWinPostsTheStarTotalToTheLeaderboard) {
    OnlineGame phone(backend, "phone");
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->IsLoggedOnKiln(); }));
    phone.game().TapAndFade("BtnPlayNow");
    phone.game().WinLevel();
    ASSERT_TRUE(phone.RunUntil([&] {
        return std::count(phone.sent->paths.begin(), phone.sent->paths.end(), "/v1/statistics/update") == 1;
    }));
    auto update = std::find(phone.sent->paths.begin(), phone.sent->paths.end(), "/v1/statistics/update");
    // The wait above guarantees that `find` succeeds, and its distance from the start picks the
    // matching body. The reference holds because no frames run after this point; another recorded
    // call could move the vector's elements.
    const nlohmann::json& body = phone.sent->bodies[static_cast<size_t>(update - phone.sent->paths.begin())];
    EXPECT_EQ(body["name"], "Default");
    EXPECT_EQ(body["value"], 1);
}

// Runs the whole suite once per transport. `TransportName` supplies the last part of the test
// name, "Embedded" or "Http".
INSTANTIATE_TEST_SUITE_P(Transports, LoginScenario, ::testing::Values(TransportKind::Embedded, TransportKind::Http),
                         TransportName);

}  // namespace
}  // namespace tabby::testing
