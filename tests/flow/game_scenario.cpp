/*
 * Runs the game without a window and plays it through pointer and key input. The constructor hands
 * the recording services to the runtime and registers both scenes; Start then loads the first
 * scene and steps frames until the level lists exist, which the other helpers rely on. Taps and
 * drags look up where an object is drawn, convert that to screen points, feed them to the platform
 * and run a frame so the game reacts. Helpers that miss an object record a test failure and carry
 * on, so one mistake does not end the whole run.
 */
#include "tests/flow/game_scenario.h"

#include <algorithm>

#include "board/Manager.h"
#include "common/level_file.h"
#include "flow/ManagerCanvas.h"
#include "host/random_source.h"
#include "host/settings_store.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "host/wall_clock.h"
#include "scene/gameplay_scene.h"
#include "scene/screens/loading_scene.h"

namespace tabby::testing {

namespace {
// The level set is read once for all scenarios.
const std::vector<LevelData>& Levels() {
    // Loaded on the first call. If that fails, the scenario that asked first reports it and later
    // ones get the same empty set without a further message.
    static const std::vector<LevelData> levels = [] {
        Result<std::vector<LevelData>> set = LoadLevelSet(TABBY_ASSETS_DIR);
        if (!set) ADD_FAILURE() << set.error();
        return set ? std::move(set).value() : std::vector<LevelData>{};
    }();
    return levels;
}

// Half a second of game time at 60 frames a second.
constexpr int kMaxStartFrames = 30;
// Long enough for the perfect banner's delay and its animation.
constexpr double kWinSeconds = 1.8;
constexpr double kFadeSeconds = 0.6;
}  // namespace

void RecordingLinks::OpenUrl(std::string_view url) {
    // Runs before the entry is written, so the callback sees the log as it was before this link.
    if (onOpen) onOpen();
    log_.push_back("open:" + std::string(url));
}

void RecordingLinks::ShareText(std::string_view, std::string_view, std::string_view text) {
    log_.push_back("share:" + std::string(text));
}

void ScriptedAds::ShowRewardedVideo() {
    // A video can be shown once per readiness: a second call does nothing until the test sets
    // ready again. The listener hears nothing here; the test calls Reward and Close itself.
    if (!ready) return;
    ready = false;
    showing = true;
    ++shows;
}

void ScriptedAds::Reward() {
    if (listener_.onRewarded) listener_.onRewarded();
}

void ScriptedAds::Close() {
    // Cleared first, so a listener that looks during the callback finds the video gone.
    showing = false;
    if (listener_.onClosed) listener_.onClosed();
}

float ManualRemoteSettings::GetFloat(std::string_view key, float defaultValue) const {
    for (const auto& [k, v] : values_) {
        if (k == key) return v;
    }
    return defaultValue;
}

void ManualRemoteSettings::Set(std::string key, float value) {
    // Dropping the old entry keeps each key in the list once, as GetFloat returns the first match.
    // The key is moved from only after this search has used it.
    values_.erase(std::remove_if(values_.begin(), values_.end(), [&](const auto& e) { return e.first == key; }),
                  values_.end());
    values_.emplace_back(std::move(key), value);
    // Told last, so that whoever reads the setting in response gets the new value.
    NotifyUpdated();
}

GameScenario::GameScenario(ScenarioOptions options) {
    Services& services = runtime.services();
    services.Provide<SettingsStore>(&store);
    services.Provide<RandomSource>(&random);
    services.Provide<WallClock>(&clock);
    services.Provide<AnalyticsSink>(&analytics);
    // One object serves both links and sharing, which keeps their entries in a single order.
    services.Provide<LinkOpener>(&links);
    services.Provide<ShareSheet>(&links);
    services.Provide<AdvertisingService>(&ads);
    // Left out on request, to play the game with no such service present.
    if (options.remoteSettings) services.Provide<RemoteSettings>(&remote);
    runtime.SetAudioBackend(&audio);
    RegisterLoadingScene(runtime);
    GamePlaySceneOptions scene{Levels(), ServiceLinks{}, options.screens};
    scene.online = options.online;
    RegisterGamePlayScene(runtime, std::move(scene));
}

GameScenario::~GameScenario() = default;

void GameScenario::Start() {
    runtime.scenes().LoadScene(kLoadingScene);
    WaitForStartScreen();
}

void GameScenario::ReloadPlayScene() {
    runtime.scenes().LoadScene(kGamePlayScene);
    WaitForStartScreen();
}

void GameScenario::WaitForStartScreen() {
    for (int i = 0; i < kMaxStartFrames; ++i) {
        // A frame runs before the first look, so the scene load just asked for gets time to act.
        Frames(1);
        // Fetched anew after each frame, since it may be null early on and a reload may replace
        // it.
        ManagerCanvas* screens = ManagerCanvas::Instance;
        // Started once the level lists are built.
        if (runtime.scenes().activeSceneName() == kGamePlayScene && screens && !screens->Level.empty()) return;
    }
    ADD_FAILURE() << "the start screen did not come up";
}

GameObject* GameScenario::Find(std::string_view name) const {
    GameObject* object = runtime.FindObject(name);
    // Does not stop the test, so callers have to cope with the null that follows.
    if (object == nullptr) ADD_FAILURE() << "no object named " << name;
    return object;
}

bool GameScenario::Shown(std::string_view name) const {
    GameObject* object = Find(name);
    return object && object->activeInHierarchy();
}

const std::string& GameScenario::TextOf(std::string_view name) const {
    // The result is a reference, so a miss needs an empty string that outlives the call.
    static const std::string none;
    GameObject* object = Find(name);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    if (object && !text) ADD_FAILURE() << name << " has no text";
    return text ? text->text : none;
}

void GameScenario::Tap(std::string_view name) {
    GameObject* object = Find(name);
    if (object == nullptr) return;
    // Only noted: the tap still goes to the place where the hidden element would be.
    EXPECT_TRUE(object->activeInHierarchy()) << name << " is not shown";
    const UiRect* rect = object->GetComponent<UiRect>();
    if (rect == nullptr) {
        ADD_FAILURE() << name << " is not a UI element";
        return;
    }
    Rect area = rect->canvasRect();
    // The middle is worked out in canvas units and then turned into the screen point the platform
    // expects.
    platform.Tap(platform.CanvasToScreen(area.min + area.size * 0.5f));
    Frames(1);
}

void GameScenario::TapAndFade(std::string_view name) {
    Tap(name);
    Seconds(kFadeSeconds);
}

void GameScenario::Back() {
    platform.PressKey(KeyCode::Escape);
    Frames(1);
}

std::vector<Vec2> GameScenario::SolutionPoints() const {
    std::vector<Vec2> points;
    // In the order of the solution, start cell first. Needs a live board, as Manager::Instance is
    // used unchecked.
    for (GameObject* visual : Manager::Instance->ListObjHint) points.push_back(platform.WorldToScreen(visual->transform()->position()));
    return points;
}

void GameScenario::DragMoves(int moves) {
    std::vector<Vec2> points = SolutionPoints();
    if (points.empty()) {
        ADD_FAILURE() << "no level on the board";
        return;
    }
    // A path of n cells has n - 1 moves. With 5 cells, 2 moves end on point 2, while asking for 5
    // is cut to the last point, 4; that is why DragSolution may pass the cell count.
    std::size_t last = std::min(points.size() - 1, static_cast<std::size_t>(moves));
    platform.PointerDown(points.front());
    // Visits each cell's centre in turn instead of jumping to the end, so the stroke follows the
    // solution's bends. The whole stroke is fed in before a frame runs.
    for (std::size_t i = 1; i <= last; ++i) platform.PointerMove(points[i]);
    platform.PointerUp(points[last]);
    Frames(1);
}

void GameScenario::DragSolution() { DragMoves(static_cast<int>(Manager::Instance->ListObjHint.size())); }

void GameScenario::WinLevel() {
    DragSolution();
    // The win screens come up only after the banner, so the time has to pass before a test looks
    // for them.
    Seconds(kWinSeconds);
}

int GameScenario::SolvedCount(int pack) const { return store.GetInt("LevelN" + std::to_string(pack)); }

int GameScenario::CountSound(std::string_view clip) const {
    std::vector<std::string> played = audio.played();
    // Counts whole names only; part of a clip's name matches nothing.
    return static_cast<int>(std::count(played.begin(), played.end(), std::string(clip)));
}

}  // namespace tabby::testing
