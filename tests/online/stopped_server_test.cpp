// A server that stops answering (SIGSTOP): the frames go on, every request ends in its
// completion as a timeout, and once the server runs again (SIGCONT) later requests succeed.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "online/MyKilnManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

TEST(StoppedServer, FramesRunOnRequestsTimeOutIntoTheirCompletionsAndLaterOnesSucceed) {
    SharedBackend backend(TransportKind::Http);
    DeviceOptions options;
    options.timeouts = {std::chrono::milliseconds(1000), std::chrono::milliseconds(1500)};
    OnlineGame phone(backend, "phone", options);
    phone.Start();
    ASSERT_TRUE(phone.RunUntil([] { return MyKilnManager::Instance->isLoadedListMail; }));
    MyKilnManager& kiln = *MyKilnManager::Instance;

    ASSERT_EQ(kill(backend.server->pid(), SIGSTOP), 0);
    std::optional<bool> whileStopped;
    kiln.UpdateUserData(false, "Nick", "Tabby", [&](bool ok) { whileStopped = ok; });
    std::optional<bool> mailWhileStopped;
    kiln.GetUserListData(false, [&](bool ok, const std::optional<TextMap>&) { mailWhileStopped = ok; });
    // Frames paced like the game's, counted until both completions are in.
    int frames = 0;
    auto started = std::chrono::steady_clock::now();
    while (!(whileStopped && mailWhileStopped) && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        phone.game().Frames(1);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    ASSERT_EQ(kill(backend.server->pid(), SIGCONT), 0);
    ASSERT_TRUE(whileStopped.has_value() && mailWhileStopped.has_value());
    EXPECT_FALSE(*whileStopped);
    EXPECT_FALSE(*mailWhileStopped);
    // About 1.5 s of frames went by while the requests waited: a frame that waited on the
    // network would have let only one or two through.
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(phone.log().ContainsPart("timeout", LogLevel::Message));

    std::optional<bool> afterwards;
    kiln.UpdateUserData(false, "Nick", "Tabby again", [&](bool ok) { afterwards = ok; });
    ASSERT_TRUE(phone.RunUntil([&] { return afterwards.has_value(); }));
    EXPECT_TRUE(*afterwards);
    EXPECT_TRUE(phone.log().Contains("Successfully updated user data=Tabby again"));
}

}  // namespace
}  // namespace tabby::testing
