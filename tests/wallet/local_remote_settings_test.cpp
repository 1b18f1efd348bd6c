/*
 * Checks settings that are loaded from a JSON file on disk. Each fixture test works in its own
 * temporary directory: it writes the file with Write, calls Reload on a LocalRemoteSettings, then
 * looks at the result, the values and the listener calls. The last test needs no file and
 * exercises only the listener list of the RemoteSettings base.
 */
#include "platform/remote_settings/local_remote_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tabby {
namespace {

class LocalRemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tabby_remote_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "remote.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Reload; opening it also drops the earlier contents.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(LocalRemoteSettingsTest, MissingFileGivesDefaultsAndStillNotifies) {
    LocalRemoteSettings settings(path_);
    int updates = 0;
    settings.AddUpdateListener([&] { ++updates; });
    EXPECT_TRUE(settings.Reload().ok());
    EXPECT_EQ(settings.GetFloat("timeReward", 90), 90);
    EXPECT_EQ(updates, 1);
}

TEST_F(LocalRemoteSettingsTest, ReadsNumbersAndTellsListenersAfterTheyAreReadable) {
    Write(R"({"timeReward": 120, "other": 0.5})");
    LocalRemoteSettings settings(path_);
    float seen = -1;
    // The listener reads the value itself: it sees 120 only if the new values are in place before
    // the notification, and 90 otherwise.
    settings.AddUpdateListener([&] { seen = settings.GetFloat("timeReward", 90); });
    ASSERT_TRUE(settings.Reload().ok());
    EXPECT_EQ(seen, 120);
    EXPECT_EQ(settings.GetFloat("other", 7), 0.5f);
    EXPECT_EQ(settings.GetFloat("absent", 7), 7);
}

TEST_F(LocalRemoteSettingsTest, UnusableFileIsReportedAndKeepsTheEarlierValues) {
    Write(R"({"timeReward": 30})");
    LocalRemoteSettings settings(path_);
    ASSERT_TRUE(settings.Reload().ok());
    int updates = 0;
    settings.AddUpdateListener([&] { ++updates; });

    // In turn: broken syntax, a root that is not an object, a value that is not a number, a number
    // beyond the range of float, and a file one byte over the size limit.
    const std::string bad[] = {
        "{not json",
        "[1, 2]",
        R"({"timeReward": "soon"})",
        R"({"timeReward": 1e300})",
        std::string(LocalRemoteSettings::kMaxFileBytes + 1, ' '),
    };
    for (const auto& text : bad) {
        Write(text);
        auto reloaded = settings.Reload();
        ASSERT_FALSE(reloaded.ok()) << text.substr(0, 40);
        EXPECT_NE(reloaded.error().find(path_), std::string::npos) << reloaded.error();
        // 30 differs from the fallback 90, so this tells a kept value from a dropped one.
        EXPECT_EQ(settings.GetFloat("timeReward", 90), 30);
    }
    EXPECT_EQ(updates, 0);
}

TEST_F(LocalRemoteSettingsTest, DeletedFileFallsBackToDefaults) {
    Write(R"({"timeReward": 30})");
    LocalRemoteSettings settings(path_);
    ASSERT_TRUE(settings.Reload().ok());
    // Unlike an unusable file, a missing one is a successful reload that forgets the 30.
    std::filesystem::remove(path_);
    ASSERT_TRUE(settings.Reload().ok());
    EXPECT_EQ(settings.GetFloat("timeReward", 90), 90);
}

TEST(RemoteSettingsListeners, RemovedListenerIsNotCalledAgain) {
    // The smallest concrete RemoteSettings; Update lets the test trigger NotifyUpdated.
    struct Fixed : RemoteSettings {
        float GetFloat(std::string_view, float d) const override { return d; }
        void Update() { NotifyUpdated(); }
    } settings;
    int a = 0, b = 0;
    auto idA = settings.AddUpdateListener([&] { ++a; });
    settings.AddUpdateListener([&] { ++b; });
    settings.Update();
    settings.RemoveUpdateListener(idA);
    settings.Update();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(settings.listenerCount(), 1u);
}

}  // namespace
}  // namespace tabby
