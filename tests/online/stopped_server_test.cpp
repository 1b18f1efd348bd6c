// A server that stops answering (SIGSTOP): the frames go on, every request (the backend's and
// the saved game's) ends in its completion as a timeout, and once the server runs again
// (SIGCONT) later requests succeed.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "host/runtime.h"
#include "online/CloudManager.h"
#include "online/MyKilnManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

TEST(StoppedServer, FramesRunOnRequestsTimeOutIntoTheirCompletionsAndLaterOnesSucceed) {
    SharedBackend backend(TransportKind::Http);
    DeviceOptions options;
    // Long enough for the backup account's password hashing on a busy machine.
    options.timeouts = {std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)};
    OnlineGame phone(backend, "phone", options);
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->isLoadedListMail; }));
    MyKilnManager& kiln = *MyKilnManager::Instance;
    // Signed in to the backup account while the server answers, so a later save goes straight
    // to the saved game.
    phone.prompt.answers = {CreateAccount("stopped-fan", "purr purr purr")};
    CloudManager* cloud = phone.runtime().CreateObject("TestCloudPanel")->AddComponent<CloudManager>();
    cloud->OnClickSaveData();
    ASSERT_TRUE(phone.RunUntil([&] { return !phone.toasts.shown.empty(); }));
    ASSERT_EQ(phone.toasts.shown, std::vector<std::string>{"Saved data success!"});
    phone.toasts.shown.clear();

    ASSERT_EQ(kill(backend.server->pid(), SIGSTOP), 0);
    std::optional<bool> whileStopped;
    kiln.UpdateUserData(false, "Nick", "Tabby", [&](bool ok) { whileStopped = ok; });
    std::optional<bool> mailWhileStopped;
    kiln.GetUserListData(false, [&](bool ok, const std::optional<TextMap>&) { mailWhileStopped = ok; });
    cloud->OnClickSaveData();
    auto allIn = [&] { return whileStopped && mailWhileStopped && !phone.toasts.shown.empty(); };
    // Frames paced like the game's, counted until every completion is in.
    int frames = 0;
    auto started = std::chrono::steady_clock::now();
    while (!allIn() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        phone.game().Frames(1);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    ASSERT_EQ(kill(backend.server->pid(), SIGCONT), 0);
    ASSERT_TRUE(allIn());
    EXPECT_FALSE(*whileStopped);
    EXPECT_FALSE(*mailWhileStopped);
    EXPECT_EQ(phone.toasts.shown, std::vector<std::string>{"Saved data error!"});
    // About 3 s of frames went by while the requests waited: a frame that waited on the
    // network would have let only one or two through.
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(phone.log().ContainsPart("timeout", LogLevel::Message));

    std::optional<bool> afterwards;
    kiln.UpdateUserData(false, "Nick", "Tabby again", [&](bool ok) { afterwards = ok; });
    ASSERT_TRUE(phone.RunUntil([&] { return afterwards.has_value(); }));
    EXPECT_TRUE(*afterwards);
    EXPECT_TRUE(phone.log().Contains("Successfully updated user data=Tabby again"));
    phone.toasts.shown.clear();
    cloud->OnClickSaveData();
    ASSERT_TRUE(phone.RunUntil([&] { return !phone.toasts.shown.empty(); }));
    EXPECT_EQ(phone.toasts.shown, std::vector<std::string>{"Saved data success!"});
}

}  // namespace
}  // namespace tabby::testing
