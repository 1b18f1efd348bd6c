// Cost of one frame of the runtime, and heap allocations per steady-state frame.
//   cmake --build build --target host_frame_bench && ./build/bench/host/host_frame_bench

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/heap_allocations.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "platform/headless/headless_platform.h"

namespace tabby {
namespace {

// Moves right by one unit a second and jumps back to -3 once past 3, so its transform changes in
// every frame however long the run lasts.
class Walker : public UpdatingComponent {
protected:
    void OnUpdate() override {
        Vec3 p = transform()->localPosition();
        p.x += runtime().time().deltaTime();
        if (p.x > 3) p.x = -3;
        transform()->SetLocalPosition(p);
    }
};

class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void OnFirstActive() override { StartCoroutine(Tick()); }

private:
    // Never returns, so one start is enough. Each round waits once by time and once by frame,
    // which exercises both kinds of wait; at 60 frames a second a round takes about 16 frames.
    Routine Tick() {
        for (;;) {
            co_await WaitForSeconds{0.25f};
            ++ticks;
            co_await NextFrame{};
        }
    }
};

// 2,000 objects of which 200 have a frame callback; with `busy`, also 40 routines, 40
// looping animators and a finger sliding over 63 cell colliders every frame.
void BuildScene(Runtime& runtime, bool busy) {
    runtime.CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 6;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 0.5f;
    clip->loop = true;
    clip->tracks.push_back({{}, AnimatedProperty::ScaleX, {{0, 1}, {0.25f, 1.2f}, {0.5f, 1}}});
    // Halfway through the clip; the empty callback leaves just the cost of raising the event.
    clip->events.push_back({0.25f, "Half", [](GameObject&) {}});
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({"Pulse", clip, 1});

    for (int group = 0; group < 20; ++group) {
        GameObject* parent = runtime.CreateObject("group");
        for (int i = 0; i < 99; ++i) {
            GameObject* o = runtime.CreateObject("item", parent->transform());
            o->AddComponent<SpriteRenderer>()->sprite = "cell";
            // Items 0, 10, ... 90 make 10 walkers a group, 200 in all. Items 1 to 4 are not among
            // them, so routines and animators sit on objects of their own, two of each in a group.
            if (i % 10 == 0) o->AddComponent<Walker>();
            if (busy && i == 1) o->AddComponent<Ticker>();
            if (busy && i == 2) o->AddComponent<Ticker>();
            if (busy && i == 3) o->AddComponent<Animator>()->SetController(controller);
            if (busy && i == 4) o->AddComponent<Animator>()->SetController(controller);
        }
    }
    if (!busy) return;
    GameObject* board = runtime.CreateObject("board");
    for (int cell = 0; cell < 63; ++cell) {
        GameObject* c = runtime.CreateObject("cell", board->transform());
        // The integer division picks the row before the cast: cell 31 is column 3 of row 4, at (0,
        // 0.5), the height at which the finger slides in RunFrames.
        c->transform()->SetLocalPosition({static_cast<float>(cell % 7) - 3, 4.5f - static_cast<float>(cell / 7), 0});
        c->AddComponent<BoxCollider>();
    }
}

void RunFrames(benchmark::State& state, bool busy) {
    // Declared before the platform, which is built on it, so that it is destroyed after it.
    Runtime runtime;
    HeadlessPlatform platform(runtime, HeadlessOptions{1.0 / 60, {1080, 1920}});
    BuildScene(runtime, busy);
    int step = 0;
    auto frame = [&] {
        if (busy) {
            // A finger going back and forth over the board's middle row.
            const float x = static_cast<float>(step % 120) / 20.0f - 3;
            // A stroke lasts 120 frames, from x = -3 at step 0 to 2.95 at step 119. The press
            // comes before the first move and the release after the last.
            if (step % 120 == 0) platform.PointerDown(platform.WorldToScreen({x, 0.5f, 0}));
            platform.PointerMove(platform.WorldToScreen({x, 0.5f, 0}));
            if (step % 120 == 119) platform.PointerUp(platform.WorldToScreen({x, 0.5f, 0}));
            ++step;
        }
        platform.RunFrames(1);
    };
    // 600 frames are also five whole strokes, so the timed part begins with a fresh press.
    for (int i = 0; i < 600; ++i) frame();  // warm up: lists and queues reach their size
    const long before = bench::HeapAllocations();
    for (auto _ : state) frame();
    // Taken before the counters are set, since adding a counter can allocate too.
    const long made = bench::HeapAllocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["objects"] = 2000;
}

void BM_Frame2000Objects200Updating(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameWithRoutinesAnimatorsAndDrag(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_Frame2000Objects200Updating);
BENCHMARK(BM_FrameWithRoutinesAnimatorsAndDrag);

}  // namespace
}  // namespace tabby

BENCHMARK_MAIN();
