// The facade's services for desktop and headless builds: the analytics file, the
// rewarded-video simulator, the toast overlay and the link opener.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/button.h"
#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/headless_platform.h"
#include "platform/local/file_analytics_sink.h"
#include "platform/local/overlay_toast.h"
#include "platform/local/rewarded_video_simulator.h"
#include "platform/local/system_link_opener.h"
#include "services/API.h"

namespace tabby::testing {
namespace {

namespace fs = std::filesystem;

// Tests the local services against real files and processes, and against a headless platform that
// steps time by hand. TempDir gives file tests a folder of their own that is removed afterwards.
// The simulator and toast tests advance in frames of 0.1 s and check states shortly before and
// after each expected moment, so no result hangs on the exact frame. One test joins the simulator
// to the API facade to check the whole path from request to reward.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer and not a
        // literal; the finished name is then copied into path_.
        std::string pattern = (fs::temp_directory_path() / "tabby-services-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // Takes the contents along. Tests declare the folder first, so it is destroyed after the
    // objects that write into it.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened gives an empty list, as the first getline fails at once.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(FileAnalyticsSinkTest, AppendsOneJsonLinePerEventAndKeepsThemInMemory) {
    TempDir dir;
    ManualWallClock clock(LocalTicks(2026, 3, 4, 5, 6, 7));
    const fs::path file = dir.path() / "analytics.jsonl";
    {
        // The inner scope destroys this sink before another opens the same path, as happens when
        // the game is started again.
        FileAnalyticsSink sink(file.string(), clock);
        sink.RecordEvent("3_PlayLevel_12");
        clock.AdvanceSeconds(1);
        sink.RecordEvent("3_BtnRating");
        EXPECT_EQ(sink.events(), (std::vector<std::string>{"3_PlayLevel_12", "3_BtnRating"}));
        EXPECT_TRUE(sink.lastResult().ok());
    }
    FileAnalyticsSink again(file.string(), clock);
    // The byte 0xff is not valid UTF-8, which the JSON library refuses to write by default. What
    // stands in its place is left open: the check below compares just the nine characters up to
    // the "a" of "and".
    again.RecordEvent("quote \" and \xff");  // odd text still makes valid JSON
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u) << "appended, not overwritten";
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "3_PlayLevel_12");
    EXPECT_EQ(first["ticks"], LocalTicks(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(nlohmann::json::parse(lines[1])["ticks"], LocalTicks(2026, 3, 4, 5, 6, 8));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"].get<std::string>().substr(0, 9), "quote \" a");
}

TEST(FileAnalyticsSinkTest, AFileThatCannotBeWrittenIsReportedAndRetried) {
    TempDir dir;
    ManualWallClock clock;
    const fs::path folder = dir.path() / "later";
    FileAnalyticsSink sink((folder / "analytics.jsonl").string(), clock);
    sink.RecordEvent("a");
    ASSERT_FALSE(sink.lastResult().ok());
    EXPECT_NE(sink.lastResult().error().find("analytics.jsonl"), std::string::npos);
    fs::create_directory(folder);
    sink.RecordEvent("b");
    EXPECT_TRUE(sink.lastResult().ok());
    // The file holds "b" alone. The event that failed is not written later, though memory keeps
    // both; what is retried is opening the file.
    EXPECT_EQ(Lines(folder / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(sink.events().size(), 2u);
}

class SimulatorTest : public ::testing::Test {
protected:
    SimulatorTest() {
        // One second of loading, then three seconds of watching until the reward.
        simulator = RewardedVideoSimulator::Create(runtime, {1.0, 3.0});
        // Each report adds a letter to one string, so a single comparison checks number and order:
        // "RC" is a reward followed by a close.
        simulator->SetListener({[this] { reports += "R"; }, [this] { reports += "C"; }});
        platform.RunFrames(1);
    }
    void TapClose() {
        platform.Tap(platform.CanvasToScreen({540, 480}));
        // The tap takes effect when a frame is run.
        platform.RunFrames(1);
    }

    Runtime runtime;
    // At 0.1 s a frame, ten frames make a second. The platform refers to runtime, which must
    // therefore be declared before it.
    HeadlessPlatform platform{runtime, HeadlessOptions{0.1, {1080, 1920}}};
    RewardedVideoSimulator* simulator = nullptr;
    std::string reports;
};

TEST_F(SimulatorTest, AVideoIsReadyAfterTheLoadDelayEvenWithTheGameClockStopped) {
    EXPECT_FALSE(simulator->IsRewardedVideoReady());
    simulator->RequestRewardedVideo();
    runtime.time().SetTimeScale(0);
    // 0.9 s is just short of the one second delay, and the two frames further down reach 1.1 s.
    // With the time scale at 0, scaled time would never get there.
    platform.RunFrames(9);
    EXPECT_FALSE(simulator->IsRewardedVideoReady());
    platform.RunFrames(2);
    EXPECT_TRUE(simulator->IsRewardedVideoReady());
}

TEST_F(SimulatorTest, WatchingToTheEndRewardsThenTheButtonCloses) {
    simulator->RequestRewardedVideo();
    platform.RunSeconds(1.2);
    simulator->ShowRewardedVideo();
    // Showing uses up the loaded video; another has to be requested.
    EXPECT_FALSE(simulator->IsRewardedVideoReady());
    EXPECT_TRUE(simulator->screen()->activeInHierarchy());
    EXPECT_EQ(simulator->countdownText(), "Reward in 3");
    // After 1.1 s there are 1.9 s left, shown as 2: the countdown rounds up. Twenty more frames
    // make 3.1 s, past the end.
    platform.RunFrames(11);
    EXPECT_EQ(simulator->countdownText(), "Reward in 2");
    EXPECT_EQ(reports, "");
    platform.RunFrames(20);
    EXPECT_EQ(reports, "R");
    EXPECT_EQ(simulator->countdownText(), "Reward earned");
    platform.RunFrames(20);
    EXPECT_EQ(reports, "R") << "the reward is reported once";
    TapClose();
    EXPECT_EQ(reports, "RC");
    EXPECT_FALSE(simulator->screen()->activeInHierarchy());
}

TEST_F(SimulatorTest, SkippingClosesWithoutAReward) {
    simulator->RequestRewardedVideo();
    platform.RunSeconds(1.2);
    simulator->ShowRewardedVideo();
    platform.RunFrames(5);
    TapClose();
    EXPECT_EQ(reports, "C");
    // Longer than the whole video, so a countdown still running behind the closed screen would
    // have added an "R".
    platform.RunSeconds(5);
    EXPECT_EQ(reports, "C");
}

TEST_F(SimulatorTest, ShowingWithoutAReadyVideoDoesNothing) {
    simulator->ShowRewardedVideo();
    EXPECT_FALSE(simulator->isShowing());
    EXPECT_FALSE(simulator->screen()->activeSelf());
}

TEST_F(SimulatorTest, TheFacadeGetsTheRewardOneFrameAfterTheVideoEnds) {
    // The simulator has to be provided before the API object is made, since the facade requests
    // its first video as it starts.
    runtime.services().Provide<AdvertisingService>(simulator);
    runtime.CreateObject("API")->AddComponent<API>();
    platform.RunSeconds(1.2);  // the facade asked for the first video at start
    ASSERT_TRUE(API::Ins->IsRewardVideoAvailable());
    std::vector<bool> results;
    API::Ins->ShowRewardedVideo([&](bool rewarded) { results.push_back(rewarded); });
    platform.RunSeconds(3.05);
    // The close button has not been tapped yet: the reward reaches the game while the video screen
    // is still open.
    EXPECT_EQ(results, std::vector<bool>{true});
    TapClose();
    platform.RunFrames(2);
    EXPECT_EQ(results, std::vector<bool>{true});
    platform.RunSeconds(1.2);
    EXPECT_TRUE(API::Ins->IsRewardVideoAvailable()) << "the next video was asked for";
}

TEST(OverlayToastTest, ShowsShortAndLongTextsOverEverythingWithoutTakingTouches) {
    Runtime runtime;
    HeadlessPlatform platform(runtime, HeadlessOptions{0.1, {1080, 1920}});
    OverlayToast* toast = OverlayToast::Create(runtime);
    toast->Show("Saved data success!", false);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->text(), "Saved data success!");
    std::vector<UiHit> hits;
    runtime.RaycastUi({540, 1920 * 0.12f}, hits);
    EXPECT_TRUE(hits.empty()) << "a toast lets touches through";
    runtime.time().SetTimeScale(0);  // toasts run on real time
    // 1.9 s keeps the toast and 2.1 s ends it, so a short one lasts about two seconds.
    platform.RunFrames(19);
    EXPECT_TRUE(toast->isShowing());
    platform.RunFrames(2);
    EXPECT_FALSE(toast->isShowing());

    toast->Show("Login Error!", true);
    // Three seconds would have ended a short toast, so the flag does lengthen it.
    platform.RunFrames(30);
    EXPECT_TRUE(toast->isShowing());
    toast->Show("Not Have data!", false);  // a new toast replaces it, with its own duration
    EXPECT_EQ(toast->text(), "Not Have data!");
    // 2.1 s counted from the replacement. Had the long toast's remaining time been kept, or the
    // clock not restarted, this check or the last one would differ.
    platform.RunFrames(21);
    EXPECT_FALSE(toast->isShowing());
}

TEST(SystemLinkOpenerTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    TempDir dir;
    const fs::path script = dir.path() / "opener.sh";
    const fs::path out = dir.path() / "opened.txt";
    {
        std::ofstream s(script);
        // The script writes the number of its arguments and the first of them, as "1|address". The
        // scope closes the file before it is run, so that the text is complete on disk.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    SystemLinkOpener opener(script.string());
    // In a shell, "&" and ";" would split this address into several commands, and touch would
    // create the file whose absence is checked at the end.
    const std::string url = "https://example.org/more?a=1&b=2;touch " + (dir.path() / "pwned").string();
    opener.OpenUrl(url);
    EXPECT_TRUE(opener.lastResult().ok());
    // OpenUrl may return while the opener is still running, so its output is read only after this
    // wait.
    opener.WaitForAll();
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url);
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

TEST(SystemLinkOpenerTest, AMissingOpenerIsReportedAndTheLinkGoesToTheFallback) {
    SystemLinkOpener opener("/nonexistent/opener");
    std::string fellBack;
    opener.SetFallback([&](std::string_view url) { fellBack = url; });
    opener.OpenUrl("https://example.org");
    // The fallback has run by the time OpenUrl returns, and the error stays recorded even though
    // the link was handled.
    EXPECT_EQ(fellBack, "https://example.org");
    ASSERT_FALSE(opener.lastResult().ok());
    EXPECT_NE(opener.lastResult().error().find("/nonexistent/opener"), std::string::npos);
}

}  // namespace
}  // namespace tabby::testing
