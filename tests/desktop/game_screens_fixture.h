#pragma once
// The whole game on the desktop renderer (software, read back) with test doubles for the
// clock, the random source and the settings, driven by SDL mouse events, and the pixel
// probes the screen tests look with.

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
    // The window: 540 x 960 unless a test asks for another shape.
    explicit GameScreens(int width = 540, int height = 960) : windowWidth_(width), windowHeight_(height) {}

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
        local.linkOpener = linkOpener_;
        local_.emplace(runtime_, clock_, local);

        SdlPlatformOptions options;
        options.headless = true;
        options.width = windowWidth_;
        options.height = windowHeight_;
        options.assetsDir = std::string(TABBY_SOURCE_DIR) + "/assets";
        auto platform = SdlPlatform::Create(runtime_, options);
        ASSERT_TRUE(platform.ok()) << platform.error();
        platform_ = std::move(platform).value();
        player_.emplace(*platform_);

        ProvideMoreServices();
        RegisterLoadingScene(runtime_);
        ASSERT_TRUE(RegisterGamePlayScene(runtime_, options.assetsDir, ServiceLinks{}).ok());
        runtime_.scenes().LoadScene(kLoadingScene);
        for (int i = 0; i < 600 && !Started(); ++i) player_->Frames(1);
        ASSERT_TRUE(Started()) << "the start screen did not come up";
        player_->Seconds(1);
    }

    // Services a test adds before the scene loads (the online ones).
    virtual void ProvideMoreServices() {}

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

    int windowWidth_, windowHeight_;
    std::string linkOpener_ = "true";  // a program that opens nothing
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

}  // namespace tabby
