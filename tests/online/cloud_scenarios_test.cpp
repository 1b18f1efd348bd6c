// The cloud backup through the backup account, over both transports: save, restore on a
// second device, and every way a restore can refuse.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/base64.h"
#include "common/string_compressor.h"
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "online/CloudManager.h"
#include "online/MyKilnManager.h"
#include "online/PlayCloudDataManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

constexpr const char* kFreshBackup =
    R"({"Int_Ratting":0,"Int_TopStar":0,"Int_Hint":300,"Int_GiftN1":0,"Int_GiftN2":0,"Int_GiftN3":0,)"
    R"("Int_GiftN4":0,"Int_LevelN1":0,"Int_LevelN2":0,"Int_LevelN3":0,"Int_LevelN4":0})";

class CloudScenario : public ::testing::TestWithParam<TransportKind> {
protected:
    static CloudManager* CloudPanel(OnlineGame& device) {
        return device.runtime().CreateObject("TestCloudPanel")->AddComponent<CloudManager>();
    }

    // The session of a backup account, signed in by the test itself.
    static std::string AccountSession(OnlineGame& device, const std::string& name, const std::string& password) {
        nlohmann::json login =
            device.Call("/v1/backup-account/sign-in", {{"title_id", "tabby"}, {"name", name}, {"password", password}});
        return "Bearer " + login["session_token"].get<std::string>();
    }

    static std::vector<uint8_t> ReadBackupBytes(OnlineGame& device, const std::string& session) {
        nlohmann::json opened = device.Call("/v1/saved-games/open", {{"name", "Data"}}, session);
        nlohmann::json read = device.Call("/v1/saved-games/read", {{"name", "Data"}, {"revision", opened["revision"]}}, session);
        return DecodeBase64(read["data"].get<std::string>()).value();
    }

    static void WriteBackupBytes(OnlineGame& device, const std::string& session, const std::string& bytes) {
        nlohmann::json opened = device.Call("/v1/saved-games/open", {{"name", "Data"}}, session);
        device.Call("/v1/saved-games/commit",
                    {{"name", "Data"},
                     {"revision", opened["revision"]},
                     {"data", EncodeBase64(std::vector<uint8_t>(bytes.begin(), bytes.end()))}},
                    session);
    }

    // Makes the account on a device of its own, with an empty saved game.
    void MakeAccount(const std::string& name, const std::string& password) {
        OnlineGame maker(backend, "maker-" + name, Offline());
        maker.Call("/v1/backup-account/create", {{"title_id", "tabby"}, {"name", name}, {"password", password}});
    }

    // A second device restoring from the account; true when the restore reloaded the scene
    // (the panel, a scene object, went with it) and the new start screen is up.
    static bool Restore(OnlineGame& device, CloudManager* panel) {
        ObjectRef scene = panel->gameObject()->Ref();
        panel->OnClickLoadData();
        return device.RunUntil([&] { return !device.toasts.shown.empty() && !scene; }) &&
               device.RunUntil([] { return ManagerCanvas::Instance != nullptr; });
    }

    SharedBackend backend{GetParam()};
};

TEST_P(CloudScenario, ASaveWhileSignedOutAsksForTheAccountAndACancelShowsOnlyLoginError) {
    OnlineGame phone(backend, "phone");
    phone.Start();
    EXPECT_EQ(phone.prompt.asked, 0);
    CloudPanel(phone)->OnClickSaveData();
    phone.Settle();
    EXPECT_EQ(phone.prompt.asked, 1);
    EXPECT_EQ(phone.toasts.shown, std::vector<std::string>{"Login Error!"});
    EXPECT_EQ(phone.store().GetInt("IsLoginService"), 1);
}

TEST_P(CloudScenario, AfterTheFirstCloudActionEveryStartBeginsWithASignIn) {
    int flag = 0;  // what the first run left in its settings
    {
        OnlineGame before(backend, "phone");
        before.Start();
        before.Settle();
        EXPECT_EQ(before.counted->signIns, 0);
        // The first cloud action signs in, whatever comes of it (here a cancel).
        CloudPanel(before)->OnClickSaveData();
        before.Settle();
        EXPECT_EQ(before.counted->signIns, 1);
        flag = before.store().GetInt("IsLoginService");
    }
    for (int start = 0; start < 2; ++start) {
        OnlineGame after(backend, "phone", Stored({{"IsLoginService", flag}}));
        after.Start();
        after.Settle();
        EXPECT_EQ(after.counted->signIns, 1) << start;
        EXPECT_TRUE(after.toasts.shown.empty()) << start;  // the start's sign-in result is not used
        flag = after.store().GetInt("IsLoginService");
    }
}

TEST_P(CloudScenario, ASaveStoresTheCompactDocumentAndASecondDeviceRestoresIt) {
    std::string accountId;  // the saved-games player id of the backup account
    {
        OnlineGame phone(backend, "phone");
        phone.Start();
        phone.prompt.answers = {CreateAccount("tabby-fan", "purr purr purr")};
        CloudManager* panel = CloudPanel(phone);
        panel->OnClickSaveData();
        ASSERT_TRUE(phone.RunUntil([&] { return !phone.toasts.shown.empty(); }));
        EXPECT_EQ(phone.toasts.shown, std::vector<std::string>{"Saved data success!"});
        EXPECT_TRUE(phone.log().Contains(std::string("dataToSave") + kFreshBackup));
        std::vector<uint8_t> stored = ReadBackupBytes(phone, AccountSession(phone, "tabby-fan", "purr purr purr"));
        Result<std::string> text = StringCompressor::DecompressString(std::string(stored.begin(), stored.end()));
        ASSERT_TRUE(text) << text.error();
        EXPECT_EQ(text.value(), kFreshBackup);
        accountId = phone.counted->PlayerId();
        EXPECT_FALSE(accountId.empty());

        // Progress made later, saved again: signed in already, so no second question.
        phone.store().SetInt("LevelN1", 12);
        phone.store().SetInt("Hint", 450);
        phone.toasts.shown.clear();
        panel->OnClickSaveData();
        ASSERT_TRUE(phone.RunUntil([&] { return !phone.toasts.shown.empty(); }));
        EXPECT_EQ(phone.toasts.shown, std::vector<std::string>{"Saved data success!"});
        EXPECT_EQ(phone.prompt.asked, 1);
    }

    OnlineGame tablet(backend, "tablet");
    tablet.Start();
    ASSERT_EQ(tablet.store().GetInt("LevelN1"), 0);
    const MyKilnManager* kiln = MyKilnManager::Instance;
    const PlayCloudDataManager* cloud = PlayCloudDataManager::Instance;
    tablet.prompt.answers = {SignInTo("tabby-fan", "purr purr purr")};
    ASSERT_TRUE(Restore(tablet, CloudPanel(tablet)));
    tablet.Settle();
    // The managers outlived the reload, and the reloaded scene's copies went without acting:
    // no second device login, and no second sign-in although one is now asked for at start.
    EXPECT_EQ(MyKilnManager::Instance, kiln);
    EXPECT_EQ(PlayCloudDataManager::Instance, cloud);
    EXPECT_EQ(std::count(tablet.sent->paths.begin(), tablet.sent->paths.end(), "/v1/login/device"), 1);
    EXPECT_EQ(tablet.counted->signIns, 1);
    EXPECT_EQ(tablet.toasts.shown, std::vector<std::string>{"Loaded data success!"});
    EXPECT_EQ(tablet.store().GetInt("LevelN1"), 12);
    EXPECT_EQ(tablet.store().GetInt("Hint"), 450);
    EXPECT_EQ(tablet.game().SolvedCount(1), 12);
    // The saved-games identity, the same on both devices, logged the backend in and linked
    // the device to it.
    EXPECT_EQ(tablet.counted->PlayerId(), accountId);
    const auto& paths = tablet.sent->paths;
    auto serviceLogin = std::find(paths.begin(), paths.end(), "/v1/login/custom");
    ASSERT_NE(serviceLogin, paths.end());
    EXPECT_EQ(tablet.sent->bodies[static_cast<size_t>(serviceLogin - paths.begin())]["custom_id"], accountId);
    EXPECT_NE(std::find(serviceLogin, paths.end(), "/v1/account/link-device"), paths.end());
}

TEST_P(CloudScenario, AWrongPasswordAnEmptyGameAndADamagedBackupChangeNothing) {
    MakeAccount("empty-one", "12345678");
    MakeAccount("damaged-one", "12345678");
    MakeAccount("half-bad", "12345678");
    {
        // One device at a time: the in-process backend keeps its database to itself.
        OnlineGame writer(backend, "writer", Offline());
        WriteBackupBytes(writer, AccountSession(writer, "damaged-one", "12345678"), "this is not the compressed form");
        // A good member before a bad one: applying the first would leave progress half restored.
        WriteBackupBytes(writer, AccountSession(writer, "half-bad", "12345678"),
                         StringCompressor::CompressString(R"({"Int_LevelN2":9,"Int_LevelN1":"many"})"));
    }

    struct Case {
        const char* what;
        SignInAnswer answer;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"wrong password", SignInTo("empty-one", "not the password"), {"Login Error!"}},
        {"cancelled", SignInAnswer{}, {"Login Error!"}},
        {"empty saved game", SignInTo("empty-one", "12345678"), {"Not Have data!"}},
        {"damaged backup", SignInTo("damaged-one", "12345678"), {}},
        {"a bad member", SignInTo("half-bad", "12345678"), {}},
    };
    for (const Case& c : cases) {
        // Each case signs in afresh: a new device of the same data.
        OnlineGame device(backend, std::string("case-") + c.what, Stored({{"LevelN2", 5}}));
        device.Start();
        device.prompt.answers = {c.answer};
        CloudManager* panel = CloudPanel(device);
        ObjectRef scene = panel->gameObject()->Ref();
        panel->OnClickLoadData();
        // Until the restore has ended one way or the other: a toast, or the damage noted.
        EXPECT_TRUE(device.RunUntil([&] {
            return !device.toasts.shown.empty() ||
                   device.log().ContainsPart("The cloud backup is damaged", LogLevel::Warning) ||
                   device.log().ContainsPart("The backup was not restored", LogLevel::Warning);
        })) << c.what;
        device.Settle();
        EXPECT_EQ(device.toasts.shown, c.toasts) << c.what;
        EXPECT_EQ(device.store().GetInt("LevelN2"), 5) << c.what;
        EXPECT_TRUE(scene) << c.what << ": the scene was reloaded";
    }
}

TEST_P(CloudScenario, TextAndDecimalMembersAreRestoredBesideTheCounters) {
    MakeAccount("crafted", "12345678");
    OnlineGame tablet(backend, "tablet");
    tablet.Start();
    WriteBackupBytes(tablet, AccountSession(tablet, "crafted", "12345678"),
                     StringCompressor::CompressString(R"({"Str_Nick":"Tabby","Str_Lucky":7,"Flo_Volume":0.5,"Int_LevelN2":7})"));
    tablet.prompt.answers = {SignInTo("crafted", "12345678")};
    ASSERT_TRUE(Restore(tablet, CloudPanel(tablet)));
    EXPECT_EQ(tablet.store().GetString("Nick"), "Tabby");
    EXPECT_EQ(tablet.store().GetString("Lucky"), "7");
    EXPECT_FLOAT_EQ(tablet.store().GetFloat("Volume"), 0.5f);
    EXPECT_EQ(tablet.store().GetInt("LevelN2"), 7);
}

INSTANTIATE_TEST_SUITE_P(Transports, CloudScenario, ::testing::Values(TransportKind::Embedded, TransportKind::Http),
                         TransportName);

}  // namespace
}  // namespace tabby::testing
