/*
 * Forwards frame steps, input and coordinate conversions to a Runtime held by reference, which
 * must outlive this object.
 */
#include "platform/headless/headless_platform.h"

#include <cmath>

namespace tabby {

HeadlessPlatform::HeadlessPlatform(Runtime& runtime, HeadlessOptions options) : runtime_(runtime), options_(options) {
    runtime_.SetScreenSize(options_.screenSize);
}

void HeadlessPlatform::RunFrames(int count) {
    for (int i = 0; i < count; ++i) runtime_.RunFrame(options_.frameSeconds);
}

void HeadlessPlatform::RunSeconds(double seconds) {
    // The small subtraction keeps rounding noise in the quotient from adding a frame: at 1/60 s
    // per frame, 0.5 s stays 30 frames even if the division lands just above 30, while 0.51 s
    // gives 31.
    const int frames = static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-9));
    RunFrames(frames < 1 ? 1 : frames);
}

void HeadlessPlatform::PointerDown(Vec2 screen) { runtime_.input().QueuePointer(PointerPhase::Down, screen); }
void HeadlessPlatform::PointerMove(Vec2 screen) { runtime_.input().QueuePointer(PointerPhase::Move, screen); }
void HeadlessPlatform::PointerUp(Vec2 screen) { runtime_.input().QueuePointer(PointerPhase::Up, screen); }

void HeadlessPlatform::Tap(Vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void HeadlessPlatform::PressKey(KeyCode key) {
    runtime_.input().QueueKey(key, true);
    runtime_.input().QueueKey(key, false);
}

// Only x and y take part; the depth of the world point is dropped.
Vec2 HeadlessPlatform::WorldToScreen(Vec3 world) const { return runtime_.mapping().WorldToScreen(world.xy()); }

Vec2 HeadlessPlatform::CanvasToScreen(Vec2 canvas) const { return runtime_.mapping().CanvasToScreen(canvas); }

}  // namespace tabby
