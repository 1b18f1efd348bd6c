// The device login at start and what follows it, over both transports.
#include <gtest/gtest.h>

#include "online/MyKilnManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

class LoginScenario : public ::testing::TestWithParam<TransportKind> {
protected:
    SharedBackend backend{GetParam()};
};

TEST_P(LoginScenario, TheStartLogsTheDeviceInThenLoadsGiftCodesAndMailInThatOrder) {
    OnlineGame phone(backend, "phone");
    phone.Start();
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
    MyKilnManager::Instance->LogOnKilnDevice([&] { ++calls; }, nullptr, false);
    EXPECT_EQ(calls, 0);
    MyKilnManager::Instance->LogOnKilnDevice([&] { ++calls; }, nullptr, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(phone.sent->paths.size(), sentBefore);
}

INSTANTIATE_TEST_SUITE_P(Transports, LoginScenario, ::testing::Values(TransportKind::Embedded, TransportKind::Http),
                         TransportName);

}  // namespace
}  // namespace tabby::testing
