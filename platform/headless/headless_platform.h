#pragma once
// Runs the game without a display: frames with a fixed frame time, and pointer and key
// input injected at screen positions (pixels, origin top left). Injected input is queued
// and reaches the game in the next frame, in the order injected.

#include "host/input.h"
#include "host/math.h"
#include "host/runtime.h"

namespace tabby {

struct HeadlessOptions {
    double frameSeconds = 1.0 / 60.0;
    Vec2 screenSize{1080, 1920};
};

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(Runtime& runtime, HeadlessOptions options = {});

    void RunFrames(int count);
    // Enough frames for `seconds` to pass on the real clock (at least one).
    void RunSeconds(double seconds);
    double frameSeconds() const { return options_.frameSeconds; }

    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    // Down and up at one place, dispatched in the next frame.
    void Tap(Vec2 screen);
    // Down and up of a key, seen as key-down in the next frame (KeyCode::Escape is back).
    void PressKey(KeyCode key);

    // Where a world point or a canvas point appears on the screen, through the main camera.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;

    Runtime& runtime() { return runtime_; }

private:
    Runtime& runtime_;
    HeadlessOptions options_;
};

}  // namespace tabby
