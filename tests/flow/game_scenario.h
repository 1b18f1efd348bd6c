#pragma once
// The whole game headless, driven the way a player drives it: the program starts on the
// "Loading" scene, buttons are tapped by name where they are drawn, the solution is dragged
// across the cells, the back key is pressed and seconds go by. The platform services are
// recording stand-ins, so a test can see what went out of the game and in which order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/advertising.h"
#include "host/analytics.h"
#include "host/links.h"
#include "host/remote_settings.h"
#include "host/runtime.h"
#include "host/share.h"
#include "platform/headless/clocks.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/randoms.h"
#include "platform/headless/recording_audio_backend.h"
#include "platform/storage/memory_settings_store.h"
#include "scene/online/online_objects.h"
#include "scene/screens/controllers.h"

namespace tabby::testing {

// What left the game, in order: "event:<name>", "open:<url>", "share:<text>".
using OutsideLog = std::vector<std::string>;

class RecordingAnalytics : public AnalyticsSink {
public:
    explicit RecordingAnalytics(OutsideLog& log) : log_(log) {}
    void RecordEvent(std::string_view name) override { log_.push_back("event:" + std::string(name)); }

private:
    OutsideLog& log_;
};

class RecordingLinks : public LinkOpener, public ShareSheet {
public:
    explicit RecordingLinks(OutsideLog& log) : log_(log) {}
    void OpenUrl(std::string_view url) override;
    void ShareText(std::string_view title, std::string_view mimeType, std::string_view text) override;
    std::function<void()> onOpen;  // runs when a link opens, to look at the game at that moment

private:
    OutsideLog& log_;
};

// Rewarded videos on cue: ready or not, and the test reports the reward and the close.
class ScriptedAds : public AdvertisingService {
public:
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void RequestRewardedVideo() override {}
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo() override;
    void Reward();
    void Close();

    bool ready = true;
    bool showing = false;
    int shows = 0;

private:
    Listener listener_;
};

// Remote settings a test sets by hand; every Set is an update.
class ManualRemoteSettings : public RemoteSettings {
public:
    float GetFloat(std::string_view key, float defaultValue) const override;
    void Set(std::string key, float value);

private:
    std::vector<std::pair<std::string, float>> values_;
};

struct ScenarioOptions {
    ScreenSettings screens;
    bool remoteSettings = true;  // provide the remote-settings service
    OnlineSettings online;
};

class GameScenario {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit GameScenario(ScenarioOptions options = {});
    ~GameScenario();

    // Starts the program on "Loading" and runs frames until the start screen shows.
    void Start();
    // Loads "GamePlay" again (as a restore does) and waits for its start screen.
    void ReloadPlayScene();

    void Frames(int n) { platform.RunFrames(n); }
    void Seconds(double s) { platform.RunSeconds(s); }

    // The first object of that name in the scene (active or not); fails the test if none.
    GameObject* Find(std::string_view name) const;
    bool Shown(std::string_view name) const;
    const std::string& TextOf(std::string_view name) const;
    // Taps the middle of a UI element where it is drawn, then runs a frame.
    void Tap(std::string_view name);
    // Taps, then lets a fade run to its end.
    void TapAndFade(std::string_view name);
    // The back key, then a frame.
    void Back();
    // Drags the live level's stored solution from the start cell, then runs a frame.
    void DragSolution();
    // Drags the first `moves` moves of the solution and lets go.
    void DragMoves(int moves);
    // Plays the live level to its end and waits for the win panel or the rating prompt.
    void WinLevel();

    int SolvedCount(int pack) const;
    int Coins() const { return store.GetInt("Hint"); }
    std::vector<std::string> Sounds() const { return audio.played(); }
    int CountSound(std::string_view clip) const;

    // The services outlive the runtime, whose teardown still calls into them.
    OutsideLog outside;
    MemorySettingsStore store;
    ScriptedRandom random;
    ManualWallClock clock{LocalTicks(2026, 1, 1, 12, 0, 0)};
    RecordingAudioBackend audio;
    RecordingAnalytics analytics{outside};
    RecordingLinks links{outside};
    ScriptedAds ads;
    ManualRemoteSettings remote;
    Runtime runtime;
    HeadlessPlatform platform{runtime, {kFrame, {1080, 1920}}};

private:
    void WaitForStartScreen();
    std::vector<Vec2> SolutionPoints() const;
};

}  // namespace tabby::testing
