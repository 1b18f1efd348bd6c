// The runtime's links to the platform: audio, screen capture, main-thread tasks, services
// and the debug log.

#include <gtest/gtest.h>

#include <thread>

#include "host/audio.h"
#include "host/renderer.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "platform/headless/recording_audio_backend.h"

namespace tabby::test {
namespace {

using Action = RecordingAudioBackend::Action;

class ServicesTest : public ::testing::Test {
protected:
    AudioSource* Source(const char* clip, bool loop = false) {
        auto* source = runtime.CreateObject(clip)->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    // Declared before the runtime, so the backend is still there while the runtime, which is given
    // a pointer to it, is torn down.
    RecordingAudioBackend audio;
    Runtime runtime;
};

TEST_F(ServicesTest, AudioSourcesPlayFromTheStartStopAndReportPlaying) {
    runtime.SetAudioBackend(&audio);
    audio.SetClipLength("click", 0.1);
    AudioSource* music = Source("menu", true);
    AudioSource* click = Source("click");

    music->Play();
    click->Play();
    click->Play();  // restarts
    EXPECT_TRUE(music->isPlaying());
    // The frame is longer than the 0.1 s click, so the click runs out within it; the menu clip
    // loops and goes on.
    runtime.RunFrame(0.2);
    EXPECT_FALSE(click->isPlaying()) << "a one-shot ends after its length";
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());

    // The five records are play menu, play click, stop click, play click, stop menu. Restarting a
    // playing source stops it first, which is record 2, while a clip that reaches its end by
    // itself adds no record.
    ASSERT_EQ(audio.records().size(), 5u);
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"menu", "click", "click"}));
    EXPECT_EQ(audio.records()[2].action, Action::Stop);
    EXPECT_EQ(audio.records()[4].action, Action::Stop);
    EXPECT_EQ(audio.records()[4].clip, "menu");
}

TEST_F(ServicesTest, SoundsKeepPlayingWhileTheGameClockIsStoppedAndStopWhenDisabled) {
    runtime.SetAudioBackend(&audio);
    audio.SetClipLength("win", 0.1);
    AudioSource* win = Source("win");
    runtime.time().SetTimeScale(0);
    win->Play();
    // The clip ends after 0.1 s of real time although the game clock stands still.
    runtime.RunFrame(0.2);
    EXPECT_FALSE(win->isPlaying());

    AudioSource* music = Source("play", true);
    music->Play();
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(audio.IsClipPlaying("play"));
    // Playing on an inactive object is refused with a warning and is not remembered for later.
    music->Play();
    EXPECT_TRUE(runtime.log().ContainsPart("is disabled: Play ignored", LogLevel::Warning));
}

TEST_F(ServicesTest, ACopiedSourceDoesNotStopTheOriginal) {
    runtime.SetAudioBackend(&audio);
    AudioSource* music = Source("menu", true);
    music->Play();
    GameObject* copy = runtime.Instantiate(*music->gameObject());
    // Stopping the copy acts only on the copy's own playback, although both use the same clip.
    copy->GetComponent<AudioSource>()->Stop();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(ServicesTest, ScreenCaptureWithoutARendererIsReportedNotFaked) {
    runtime.CaptureScreenshot("shots/0001 shot.png");
    // The request is handled when the frame runs, and the failure shows up in the log, not as a
    // return value.
    runtime.RunFrame(0.02);
    EXPECT_TRUE(runtime.log().ContainsPart("Screenshot shots/0001 shot.png was not written", LogLevel::Error));
}

TEST_F(ServicesTest, ScreenCaptureGoesToTheRendererAfterItsFrameAndFailuresAreLogged) {
    class FakeRenderer : public Renderer {
    public:
        std::vector<std::string> calls;
        void Render(const Runtime&) override { calls.push_back("render"); }
        // Fails every time, so the test can follow the error text into the log.
        Result<void> CaptureScreenshot(const std::string& path) override {
            calls.push_back("capture " + path);
            return Error{"disk full"};
        }
    } renderer;
    runtime.SetRenderer(&renderer);
    runtime.CaptureScreenshot("a.png");
    runtime.RunFrame(0.02);
    runtime.RunFrame(0.02);
    // The capture comes after the render of the frame it was requested in. A failed capture is not
    // tried again, so the second frame only renders.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"render", "capture a.png", "render"}));
    EXPECT_TRUE(runtime.log().ContainsPart("disk full", LogLevel::Error));
}

TEST_F(ServicesTest, TasksPostedFromOtherThreadsRunOnTheNextFrameInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        // `i` is captured by value because the task runs after the loop has ended; `ran` is
        // touched only on the main thread, when the tasks run.
        for (int i = 0; i < 3; ++i) runtime.mainThread().Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first ensures that all three tasks are queued before the checks, and the empty list
    // then shows that posting does not run them.
    worker.join();
    EXPECT_TRUE(ran.empty());
    runtime.RunFrame(0.02);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(ServicesTest, ServicesAreFoundByTheirInterface) {
    class Store : public SettingsStore {
    public:
        // Ignores the fallback, so reading 7 where the caller passed 0 proves that the call
        // reached this store.
        int GetInt(std::string_view, int) const override { return 7; }
        float GetFloat(std::string_view, float f) const override { return f; }
        std::string GetString(std::string_view, std::string_view f) const override { return std::string(f); }
        void SetInt(std::string_view, int) override {}
        void SetFloat(std::string_view, float) override {}
        void SetString(std::string_view, std::string_view) override {}
        bool HasKey(std::string_view) const override { return false; }
        void DeleteKey(std::string_view) override {}
        void DeleteAll() override {}
        Result<void> Flush() override { return {}; }
    } store;
    EXPECT_EQ(runtime.services().Find<SettingsStore>(), nullptr);
    // The template argument is the type the service is filed under, so it has to name the
    // interface callers will ask for, not the local class.
    runtime.services().Provide<SettingsStore>(&store);
    EXPECT_EQ(runtime.services().Get<SettingsStore>().GetInt("Hint", 0), 7);
    EXPECT_EQ(runtime.services().Find<Renderer>(), nullptr);
}

TEST_F(ServicesTest, TheDebugLogKeepsLevelsAndDropsTheOldestBeyondItsSize) {
    DebugLog& log = runtime.log();
    log.Log("Loading game progress from the cloud.");
    log.LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    log.LogError("broken");
    EXPECT_TRUE(log.Contains("Loading game progress from the cloud."));
    // The level is part of the match: the text was logged as an error, so a search among warnings
    // does not find it.
    EXPECT_FALSE(log.Contains("broken", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // As many new entries as the log can keep push out all the earlier ones, including the error.
    for (std::size_t i = 0; i < DebugLog::kKeptEntries; ++i) log.Log("filler");
    EXPECT_EQ(log.entries().size(), DebugLog::kKeptEntries);
    EXPECT_FALSE(log.Contains("broken", LogLevel::Error));
}

}  // namespace
}  // namespace tabby::test
