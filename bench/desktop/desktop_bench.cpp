// The desktop platform's start-up to the first interactive frame, and the frame time of the
// play screen on the software renderer at the 1080 x 1920 reference size (headless, so no
// vsync waits), with the heap allocations of a steady frame.
//   cmake --build build --target desktop_bench && ./build/bench/desktop/desktop_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <system_error>
#include <vector>

#include "bench/desktop/play_screen.h"
#include "bench/support/heap_allocations.h"
#include "board/Manager.h"
#include "board/PathFeedback.h"
#include "flow/ManagerCanvas.h"
#include "host/ui_graphics.h"
#include "platform/headless/clocks.h"
#include "platform/headless/randoms.h"
#include "platform/local/local_services.h"
#include "platform/sdl/script_player.h"
#include "platform/sdl/scratch_copy.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/storage/memory_settings_store.h"
#include "scene/gameplay_scene.h"
#include "scene/screens/loading_scene.h"
#include "scene/screens/screens.h"
#include "wallet/CoinFlight.h"

namespace tabby {
namespace {

std::unique_ptr<SdlPlatform> StartHeadless(Runtime& runtime, benchmark::State& state, std::string rasterCache = "") {
    SdlPlatformOptions options;
    options.headless = true;
    options.assetsDir = TABBY_ASSETS_DIR;
    options.rasterCacheDir = std::move(rasterCache);
    auto platform = SdlPlatform::Create(runtime, options);
    if (!platform) {
        state.SkipWithError(platform.error().c_str());
        return nullptr;
    }
    return std::move(platform).value();
}

bool FirstRunEver(const benchmark::State& state) { return state.range(0) == 0; }

// The folders the benchmarks write are this process's own, under a folder removed at exit, so
// that benchmarks running side by side (two builds, two people) never empty each other's.
const std::filesystem::path& Scratch() {
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tabby-bench-" + std::to_string(getpid()));
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

std::string RasterCache(const benchmark::State& state) {
    return (Scratch() / (FirstRunEver(state) ? "rasters-empty" : "rasters")).string();
}

// Times `startUp` (which returns false after reporting an error). Closing down (the audio
// thread's last buffer) is not start-up, so `startUp` pauses the timing for it. A first run
// ever finds the raster cache empty and fills it; for a later run, a run before the timed ones
// fills it, as an earlier start of the game would have.
template <class StartUp>
void TimeStartUps(benchmark::State& state, const std::string& rasterCache, StartUp startUp) {
    if (!FirstRunEver(state) && !startUp(false)) return;
    for (auto _ : state) {
        if (FirstRunEver(state)) {
            state.PauseTiming();
            std::filesystem::remove_all(rasterCache);
            state.ResumeTiming();
        }
        if (!startUp(true)) return;
    }
}

// From nothing to the first drawn frame of the stand-in play screen: SDL, window, fonts,
// audio, the scene, and the first rasterisation of every sprite and text on it. Argument 0:
// the first run ever, which also writes the big rasters to the disk cache; 1: a later run,
// whose big rasters come from it.
void BM_StartUpToFirstInteractiveFrame(benchmark::State& state) {
    const std::string cache = RasterCache(state);
    TimeStartUps(state, cache, [&](bool timed) {
        auto runtime = std::make_unique<Runtime>();
        auto platform = StartHeadless(*runtime, state, cache);
        if (!platform) return false;
        runtime->scenes().Register("GamePlay", [](Runtime& r) { bench::BuildPlayScreen(r); });
        runtime->scenes().LoadScene("GamePlay");
        platform->RunFrame(1.0 / 60);
        if (timed) state.PauseTiming();
        platform.reset();
        runtime.reset();
        if (timed) state.ResumeTiming();
        return true;
    });
}
BENCHMARK(BM_StartUpToFirstInteractiveFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The game as the executable wires it, with stand-in services, on the headless platform.
struct HeadlessGame {
    HeadlessGame(benchmark::State& state, const std::string& rasterCache) {
        const auto data = Scratch() / "data";
        std::filesystem::create_directories(data);
        runtime = std::make_unique<Runtime>();
        runtime->services().Provide<SettingsStore>(&store);
        runtime->services().Provide<RandomSource>(&random);
        runtime->services().Provide<WallClock>(&clock);
        LocalServicesOptions options;
        options.dataDir = data.string();
        local.emplace(*runtime, clock, options);
        platform = StartHeadless(*runtime, state, rasterCache);
        if (!platform) return;
        RegisterLoadingScene(*runtime);
        if (Result<void> registered = RegisterGamePlayScene(*runtime, TABBY_ASSETS_DIR, ServiceLinks{}); !registered.ok()) {
            state.SkipWithError(registered.error().c_str());
            platform.reset();
        }
    }
    // Runs frames from the loading scene until the start screen has drawn; the frame count.
    int StartToStartScreen() {
        runtime->scenes().LoadScene(kLoadingScene);
        int frames = 1;
        for (; frames < 600 && !(ManagerCanvas::Instance && !ManagerCanvas::Instance->Level.empty()); ++frames) {
            platform->RunFrame(1.0 / 60);
        }
        platform->RunFrame(1.0 / 60);
        return frames;
    }
    void Close() {
        platform.reset();
        runtime.reset();
    }

    MemorySettingsStore store;
    ScriptedRandom random;
    ManualWallClock clock;
    std::optional<LocalServices> local;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<SdlPlatform> platform;
};

// The game itself from nothing to its start screen taking taps: the loading scene, the play
// scene with its 240 levels and all its screens, and the start screen's first frame.
void BM_GameStartUpToStartScreen(benchmark::State& state) {
    const std::string cache = RasterCache(state);
    TimeStartUps(state, cache, [&](bool timed) {
        HeadlessGame game(state, cache);
        if (!game.platform) return false;
        state.counters["frames"] = game.StartToStartScreen();
        if (timed) state.PauseTiming();
        game.Close();
        if (timed) state.ResumeTiming();
        return true;
    });
}
BENCHMARK(BM_GameStartUpToStartScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Times `frame` (which runs one frame) and counts the heap allocations it makes.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
    const long before = bench::HeapAllocations();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}

// Frames of the game's play screen after `prepare` has set it up, with the allocations of a
// steady frame. `prepare` returns the cue given before each frame (an animation to start, or
// nothing); the first `warmUp` frames, which make and settle the rasters, are not timed.
template <class Prepare>
void TimeGameFrames(benchmark::State& state, Prepare prepare, int warmUp = 0) {
    HeadlessGame game(state, "");
    if (!game.platform) return;
    game.StartToStartScreen();
    ScriptPlayer player(*game.platform);
    auto play = player.Locate("BtnPlayNow");
    if (!play) {
        state.SkipWithError(play.error().c_str());
        return;
    }
    player.Tap(play.value());
    player.Seconds(3);
    auto cue = prepare(game, player);
    auto frame = [&] {
        cue();
        game.platform->RunFrame(1.0 / 60);
    };
    for (int i = 0; i < warmUp; ++i) frame();
    TimeFrames(state, frame);
    game.Close();
}

auto NoCue() {
    return [] {};
}

// A frame of the game's play screen on level 1, its intro paw tracing the solution.
void BM_GamePlayScreenFrame(benchmark::State& state) {
    TimeGameFrames(state, [](HeadlessGame&, ScriptPlayer&) { return NoCue(); });
}
BENCHMARK(BM_GamePlayScreenFrame)->Unit(benchmark::kMillisecond);

// The same screen while the feedback plays without pause: a cell pops and another shrinks
// every sixth frame, and coins fly to the counter every second and a half. Every frame has
// scaled, tinted and see-through copies of the growing and shrinking pieces and the coins.
void BM_GameFeedbackFrame(benchmark::State& state) {
    TimeGameFrames(
        state,
        [](HeadlessGame&, ScriptPlayer&) {
            Manager& board = *Manager::Instance;
            PathFeedback& feedback = *board.gameObject()->GetComponent<PathFeedback>();
            CoinFlight& flight = CoinFlight::Instance.Required("CoinFlight");
            GameObject* title = ManagerCanvas::Instance->namelevelGamePlaytext->gameObject();
            const std::vector<GameObject*>& cells = board.ListObjHint;
            return [&feedback, &flight, title, &cells, frame = std::size_t{0}]() mutable {
                if (frame % 6 == 0) {
                    feedback.Pop(*cells[frame / 6 % cells.size()]);
                    feedback.Shrink(*cells[(frame / 6 + 1) % cells.size()]);
                }
                if (frame % 90 == 0) flight.Fly(*title);
                ++frame;
            };
        },
        180);  // every piece and coin used once
}
BENCHMARK(BM_GameFeedbackFrame)->Unit(benchmark::kMillisecond);

// The same screen while the Go banner plays again and again: its ribbon and word grow in,
// hold and fly up shrinking, scaled in almost every frame.
void BM_GameGoBannerFrame(benchmark::State& state) {
    const int framesPerBanner = static_cast<int>(kPerfectBannerSeconds * 60) + 6;
    TimeGameFrames(
        state,
        [framesPerBanner](HeadlessGame&, ScriptPlayer&) {
            ManagerCanvas& canvas = *ManagerCanvas::Instance;
            return [&canvas, framesPerBanner, frame = 0]() mutable {
                if (frame++ % framesPerBanner == 0) canvas.SetGoFly();
            };
        },
        2 * framesPerBanner);
}
BENCHMARK(BM_GameGoBannerFrame)->Unit(benchmark::kMillisecond);

// A frame of a 57-cell Master level with the cat's body drawn over 40 cells: stripes, bends
// with their paws, the tail and the head.
void BM_GameMasterLevelFrame(benchmark::State& state) {
    TimeGameFrames(state, [&state](HeadlessGame& game, ScriptPlayer& player) {
        constexpr int kLevel = 226;
        ManagerCanvas::Instance->indexLevel = kLevel;
        Manager::Instance->LoadLevel(kLevel);
        player.Frames(1);
        std::vector<Vec2> points;
        for (GameObject* cell : Manager::Instance->ListObjHint) {
            if (points.size() == 41) break;
            points.push_back(game.runtime->mapping().WorldToScreen(cell->transform()->position().xy()));
        }
        player.Drag(points);
        player.Seconds(3);  // the head at rest and past its first blink, every raster made
        state.counters["body cells"] = static_cast<double>(Manager::Instance->BtnGrid.size());
        return NoCue();
    });
}
BENCHMARK(BM_GameMasterLevelFrame)->Unit(benchmark::kMillisecond);

void BM_PlayScreenFrame(benchmark::State& state) {
    Runtime runtime;
    auto platform = StartHeadless(runtime, state);
    if (!platform) return;
    bench::BuildPlayScreen(runtime);
    for (int i = 0; i < 10; ++i) platform->RunFrame(1.0 / 60);  // rasters made and settled
    TimeFrames(state, [&] { platform->RunFrame(1.0 / 60); });
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);

// One turned copy of a 260 x 260 see-through picture (the win panel's gift wobbling) on the
// software renderer at 1080 x 1920: argument 0 SDL's own turned copy, 1 through the scratch.
void BM_TurnedCopy(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        WindowHandle window(SDL_CreateWindow("turn", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN));
        RendererHandle renderer(window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
        TextureHandle picture = renderer ? MakeTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, 260, 260) : nullptr;
        if (!picture) {
            state.SkipWithError(SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return;
        }
        // A disc with a soft rim, in colour gradients.
        std::vector<std::uint32_t> pixels(260 * 260);
        for (int y = 0; y < 260; ++y) {
            for (int x = 0; x < 260; ++x) {
                const int d2 = (x - 130) * (x - 130) + (y - 130) * (y - 130);
                const std::uint32_t alpha = d2 < 120 * 120 ? 255 : d2 < 128 * 128 ? 128 : 0;
                pixels[static_cast<std::size_t>(y * 260 + x)] =
                    alpha << 24 | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x40u;
            }
        }
        SDL_UpdateTexture(picture.get(), nullptr, pixels.data(), 260 * 4);
        SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture.get(), SDL_ScaleModeLinear);
        ScratchCopier copier(renderer.get());
        const SDL_FRect at{400, 800, 260, 260};
        const SDL_FPoint middle{130, 130};
        int frame = 0;
        auto copy = [&] {
            const float angle = 8.0f * static_cast<float>(frame++ % 3 - 1) + 0.5f;
            if (state.range(0) == 0) {
                SDL_RenderCopyExF(renderer.get(), picture.get(), nullptr, &at, angle, &middle, SDL_FLIP_NONE);
            } else {
                copier.CopyTurned(picture.get(), nullptr, at, angle, middle, SDL_FLIP_NONE);
            }
            SDL_RenderFlush(renderer.get());
        };
        for (int i = 0; i < 10; ++i) copy();
        TimeFrames(state, copy);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_TurnedCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tabby

BENCHMARK_MAIN();
