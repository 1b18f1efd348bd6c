// The desktop platform's start-up to the first interactive frame, and the frame time of the
// play screen on the software renderer at the 1080 x 1920 reference size (headless, so no
// vsync waits), with the heap allocations of a steady frame.
//   cmake --build build --target desktop_bench && ./build/bench/desktop/desktop_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/desktop/play_screen.h"
#include "bench/support/heap_allocations.h"
#include "platform/sdl/sdl_platform.h"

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

// From nothing to the first drawn frame of the play screen: SDL, window, fonts, audio,
// the scene, and the first rasterisation of every sprite and text on it. Argument 0: the
// first run ever; 1: a later run, whose big rasters come from the disk cache.
void BM_StartUpToFirstInteractiveFrame(benchmark::State& state) {
    const std::string cache = state.range(0) == 0 ? "" : (std::filesystem::temp_directory_path() / "tabby-bench-rasters").string();
    const auto startUp = [&state, &cache](bool timed) {
        auto runtime = std::make_unique<Runtime>();
        auto platform = StartHeadless(*runtime, state, cache);
        if (!platform) return false;
        runtime->scenes().Register("GamePlay", [](Runtime& r) { bench::BuildPlayScreen(r); });
        runtime->scenes().LoadScene("GamePlay");
        platform->RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(runtime->time().frameCount());
        if (timed) state.PauseTiming();  // closing down (the audio thread's last buffer) is not start-up
        platform.reset();
        runtime.reset();
        if (timed) state.ResumeTiming();
        return true;
    };
    if (!cache.empty() && !startUp(false)) return;  // the run before, which fills the cache
    for (auto _ : state) {
        if (!startUp(true)) return;
    }
}
BENCHMARK(BM_StartUpToFirstInteractiveFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlayScreenFrame(benchmark::State& state) {
    Runtime runtime;
    auto platform = StartHeadless(runtime, state);
    if (!platform) return;
    bench::BuildPlayScreen(runtime);
    for (int i = 0; i < 10; ++i) platform->RunFrame(1.0 / 60);  // rasters made and settled
    const long before = bench::HeapAllocations();
    for (auto _ : state) platform->RunFrame(1.0 / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabby

BENCHMARK_MAIN();
