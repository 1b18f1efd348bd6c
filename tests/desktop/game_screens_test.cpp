// The game's screens as the desktop build draws them (software renderer, read back), checked
// for what a player looks for, and a whole level played with SDL mouse events.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "host/camera.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "platform/headless/clocks.h"
#include "platform/headless/randoms.h"
#include "platform/local/local_services.h"
#include "platform/sdl/script_player.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/storage/memory_settings_store.h"
#include "scene/gameplay_scene.h"
#include "scene/screens/loading_scene.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// Colours of the art (assets/art/palette.json).
constexpr Rgb kCoral{0xFF, 0x8A, 0x65};
constexpr Rgb kPanel{0xFF, 0xF6, 0xEA};
constexpr Rgb kMuted{0xD8, 0xC7, 0xB6};
constexpr Rgb kPink{0xFF, 0x9E, 0xAA};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{0x40, 0x33, 0x4C};  // the words on light buttons and panels
constexpr Rgb kPacks[] = {{0xFF, 0x9E, 0x7A}, {0xFF, 0xB4, 0x54}, {0xF2, 0x8B, 0xA8}, {0xB9, 0x8B, 0xDB}};

class GameScreens : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("tabby-screens-" + std::to_string(seed()));
        fs::create_directories(dir_);
        Services& services = runtime_.services();
        services.Provide<SettingsStore>(&store_);
        services.Provide<RandomSource>(&random_);  // skin 0, first variants
        services.Provide<WallClock>(&clock_);
        LocalServicesOptions local;
        local.dataDir = dir_.string();
        local.linkOpener = "true";  // opens nothing
        local_.emplace(runtime_, clock_, local);

        SdlPlatformOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.assetsDir = std::string(TABBY_SOURCE_DIR) + "/assets";
        auto platform = SdlPlatform::Create(runtime_, options);
        ASSERT_TRUE(platform.ok()) << platform.error();
        platform_ = std::move(platform).value();
        player_.emplace(*platform_);

        RegisterLoadingScene(runtime_);
        ASSERT_FALSE(RegisterGamePlayScene(runtime_, options.assetsDir, ServiceLinks{}).has_value());
        runtime_.scenes().LoadScene(kLoadingScene);
        for (int i = 0; i < 600 && !Started(); ++i) player_->Frames(1);
        ASSERT_TRUE(Started()) << "the start screen did not come up";
        player_->Seconds(1);
    }

    void TearDown() override {
        player_.reset();
        platform_.reset();
        fs::remove_all(dir_);
    }

    bool Started() {  // once the level lists are built
        return runtime_.scenes().activeSceneName() == kGamePlayScene && ManagerCanvas::Instance != nullptr &&
               !ManagerCanvas::Instance->Level.empty();
    }

    // An active object by path (as scripts name them), or any object by name.
    GameObject* Find(std::string_view path) const {
        auto found = player_->FindObject(path);
        GameObject* object = found ? found.value() : runtime_.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    bool Shown(std::string_view name) const {
        GameObject* object = Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    // Taps an object by name with SDL mouse events, then lets a screen change run.
    void Tap(std::string_view name, double seconds = 1) {
        auto at = player_->Locate(name);
        ASSERT_TRUE(at.ok()) << at.error();
        player_->Tap(at.value());
        player_->Seconds(seconds);
    }
    void PlayNow() {
        Tap("BtnPlayNow", 3);  // the fade and the go banner
        ASSERT_TRUE(Shown("GamePlay"));
    }
    // Slides over the first `moves` moves of the live level's solution and lets go.
    void DragMoves(std::size_t moves) {
        std::vector<Vec2> points;
        for (GameObject* cell : Manager::Instance->ListObjHint) {
            if (points.size() > moves) break;
            points.push_back(runtime_.mapping().WorldToScreen(cell->transform()->position().xy()));
        }
        player_->Drag(points);
    }

    void Capture() { ASSERT_TRUE(platform_->renderer().ReadPixels(pixels_, width_, height_)); }
    Rgb PixelAt(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
    }
    // Share of the pixels in a screen box (centre, half sizes) within `tolerance` of a colour.
    double ShareNear(Vec2 centre, Vec2 half, Rgb colour, int tolerance = 24) const {
        int near = 0, all = 0;
        for (int y = static_cast<int>(centre.y - half.y); y < static_cast<int>(centre.y + half.y); ++y) {
            for (int x = static_cast<int>(centre.x - half.x); x < static_cast<int>(centre.x + half.x); ++x) {
                if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
                const Rgb p = PixelAt(x, y);
                ++all;
                near += std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                        std::abs(p.b - colour.b) <= tolerance;
            }
        }
        return all == 0 ? 0 : static_cast<double>(near) / all;
    }
    // The same over a UI element's rectangle, shrunk by `inset` (a share of its size).
    double ShareNearInElement(std::string_view name, Rgb colour, float inset = 0.1f, int tolerance = 24) const {
        GameObject* object = Find(name);
        const UiRect* ui = object != nullptr ? object->GetComponent<UiRect>() : nullptr;
        if (ui == nullptr) {
            ADD_FAILURE() << name << " is not a UI element";
            return 0;
        }
        const Rect r = ui->canvasRect();
        const ScreenMapping m = runtime_.mapping();
        const Vec2 a = m.CanvasToScreen(r.min), b = m.CanvasToScreen(r.max());
        const Vec2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Vec2 half{std::abs(b.x - a.x) / 2 * (1 - 2 * inset), std::abs(b.y - a.y) / 2 * (1 - 2 * inset)};
        return ShareNear(centre, half, colour, tolerance);
    }
    // Text drawn in an element: pixels of its colour inside its rectangle.
    double TextInk(std::string_view name) const {
        const Text* text = Find(name)->GetComponent<Text>();
        const Color c = text->color;
        return ShareNearInElement(name, {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)},
                                  0, 40);
    }

    fs::path dir_;
    MemorySettingsStore store_;
    ScriptedRandom random_;
    ManualWallClock clock_{LocalTicks(2026, 1, 1, 12, 0, 0)};
    std::optional<LocalServices> local_;
    Runtime runtime_;
    std::unique_ptr<SdlPlatform> platform_;
    std::optional<ScriptPlayer> player_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(GameScreens, StartScreenShowsTheTitleAndItsButtons) {
    ASSERT_TRUE(Shown("StartScreen"));
    Capture();
    EXPECT_GT(TextInk("StartScreen/Title"), 0.05) << "the game's name is written";
    EXPECT_GT(ShareNearInElement("BtnPlayNow", kCoral), 0.4) << "the play button";
    EXPECT_GT(ShareNearInElement("BtnMenu", kCoral), 0.4) << "the levels button";
    EXPECT_GT(ShareNearInElement("BtnPlayNow/Label", kWhite, 0.2f), 0.03) << "the buttons' words";
}

TEST_F(GameScreens, PackMenuShowsFourPacksInTheirColours) {
    Tap("BtnMenu");
    ASSERT_TRUE(Shown("PackMenu"));
    Capture();
    for (int pack = 1; pack <= 4; ++pack) {
        EXPECT_GT(ShareNearInElement("BtnPack" + std::to_string(pack), kPacks[pack - 1], 0.15f), 0.3) << "pack " << pack;
    }
    EXPECT_GT(TextInk("BtnPack1/Count"), 0.03) << "the 0/60 count is written";
}

TEST_F(GameScreens, LevelListShowsTheCurrentLevelOpenAndTheRestLocked) {
    Tap("BtnMenu");
    Tap("BtnPack1");
    ASSERT_TRUE(Shown("LevelSelect"));
    Capture();
    EXPECT_GT(ShareNearInElement("Level_2", kMuted, 0.2f), 0.4) << "a locked level shows its lock tile";
    EXPECT_GT(ShareNearInElement("Level_20", kMuted, 0.2f), 0.4);
    EXPECT_LT(ShareNearInElement("Level_1", kMuted, 0.2f), 0.05) << "level 1 is open";
    EXPECT_GT(ShareNearInElement("Level_1", kCoral, 0, 40), 0.05) << "and marked current";
}

TEST_F(GameScreens, HalfDrawnPathIsInTheSkinsColourWithTheCatsHeadAtItsEnd) {
    PlayNow();
    DragMoves(2);  // three of the level's cells
    player_->Seconds(1);  // the cat walks to the path's head
    Capture();
    Manager& board = *Manager::Instance;
    ASSERT_EQ(board.BtnGrid.size(), 3u);
    const ScreenMapping m = runtime_.mapping();
    const float unit = static_cast<float>(height_) / (2 * runtime_.mainCamera()->orthographicSize);
    const Vec2 head = m.WorldToScreen(board.transCat->position().xy());
    const Vec2 end = m.WorldToScreen(board.BtnGrid.back()->transform()->position().xy());
    EXPECT_NEAR(head.x, end.x, 1);
    EXPECT_NEAR(head.y, end.y, 1);
    EXPECT_GT(ShareNear(head, {unit * 0.4f, unit * 0.4f}, kPink, 30), 0.005) << "the head (pink inner ears) is drawn there";

    const Rgb skin{static_cast<int>(std::lround(board.g1 * 255)), static_cast<int>(std::lround(board.g2 * 255)),
                   static_cast<int>(std::lround(board.g3 * 255))};
    // Between the start cell and the next one the body is drawn in the skin's colour.
    const Vec2 a = m.WorldToScreen(board.BtnGrid[0]->transform()->position().xy());
    const Vec2 b = m.WorldToScreen(board.BtnGrid[1]->transform()->position().xy());
    const Vec2 joint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_GT(ShareNear(joint, {unit * 0.15f, unit * 0.15f}, skin, 30), 0.5) << "the connector's colour";
    // The last cell of the solution is not reached yet: no body there.
    const Vec2 free = m.WorldToScreen(board.ListObjHint.back()->transform()->position().xy());
    EXPECT_LT(ShareNear(free, {unit * 0.1f, unit * 0.1f}, skin, 30), 0.05);
}

TEST_F(GameScreens, WinPanelShowsTheGiftAndTheNextButton) {
    PlayNow();
    DragMoves(Manager::Instance->ListObjHint.size());
    player_->Seconds(4);
    ASSERT_TRUE(Shown("WinPanel"));
    Capture();
    EXPECT_GT(ShareNearInElement("GiftClosed", kCoral, 0.25f), 0.3) << "the gift";
    EXPECT_GT(ShareNearInElement("BtnNext", kCoral, 0.15f), 0.4) << "the next button";
    EXPECT_GT(TextInk("TextPercentGift"), 0.02) << "the gift meter's percentage";
}

TEST_F(GameScreens, ShopShowsItsPanelOverTheDimmedGame) {
    PlayNow();
    Tap("BtnShop", 1.5);
    ASSERT_TRUE(Shown("ShopPanel"));
    Capture();
    EXPECT_GT(ShareNearInElement("Frame", kPanel, 0.2f, 12), 0.3) << "the panel";
    EXPECT_GT(ShareNearInElement("BtnOutShop", kCoral, 0.2f), 0.3) << "its close button";
    EXPECT_LT(ShareNear({10, static_cast<float>(height_) - 10}, {8, 8}, {0xFF, 0xF3, 0xE2}, 8), 0.1)
        << "the game behind is dimmed";
}

TEST_F(GameScreens, PausePanelWritesItsButtonsWordsInColoursThatStandOut) {
    PlayNow();
    Tap("BtnPause");
    ASSERT_TRUE(Shown("PausePanel"));
    Capture();
    // Dark words on the cream button, white ones on the coral: near-white on cream would not read.
    EXPECT_GT(ShareNearInElement("BtnHome/Label", kInk, 0.2f, 40), 0.03) << "Levels, in ink";
    EXPECT_GT(ShareNearInElement("BtnResume", kCoral, 0.15f), 0.4) << "the resume button";
    EXPECT_GT(ShareNearInElement("BtnResume/Label", kWhite, 0.2f), 0.03) << "Resume, in white";
}

TEST_F(GameScreens, AScriptedGameWinsLevelOneWithMouseEventsAndGoesOnToLevelTwo) {
    auto start = ParseScript("tap BtnPlayNow\nwait 3\n");
    ASSERT_TRUE(start.ok()) << start.error();
    ASSERT_FALSE(player_->Run(start.value()).has_value());
    ASSERT_EQ(Manager::Instance->chooseLevel, 1);
    // The solution as a drag over world points, then the win, then next.
    std::string drag = "drag";
    for (GameObject* cell : Manager::Instance->ListObjHint) {
        const Vec3 p = cell->transform()->position();
        drag += " world:" + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    auto rest = ParseScript(drag + "\nwait 4\ntap BtnNext\nwait 3\n");
    ASSERT_TRUE(rest.ok()) << rest.error();
    ASSERT_FALSE(player_->Run(rest.value()).has_value());
    EXPECT_EQ(store_.GetInt("LevelN1"), 1) << "level 1 is solved";
    EXPECT_EQ(Manager::Instance->chooseLevel, 2);
    EXPECT_EQ(Find("TextLevelName")->GetComponent<Text>()->text, "Exercise 2");
    EXPECT_FALSE(Shown("WinPanel"));
}

}  // namespace
}  // namespace tabby
