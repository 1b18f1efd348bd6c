#pragma once
// Screen pixels <-> world units <-> canvas units, shared by every platform.
// Screen: origin top left, y down. World: y up, seen by an orthographic camera whose size is
// half the visible height. Canvas: origin bottom left, y up, always 1920 units high; its
// width follows the screen's aspect, so a 9:16 screen gives the 1080 x 1920 reference.

#include "host/math.h"

namespace tabby {

inline constexpr float kCanvasHeight = 1920;
inline constexpr float kReferenceCanvasWidth = 1080;

struct CameraView {
    Vec2 center;
    float orthographicSize = 5;
};

class ScreenMapping {
public:
    ScreenMapping(Vec2 screenSize, CameraView camera);

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 canvasSize() const;
    float aspect() const { return screen_.x / screen_.y; }  // width / height

private:
    Vec2 screen_;
    CameraView camera_;
};

}  // namespace tabby
