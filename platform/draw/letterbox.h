#pragma once
// Where the portrait 9:16 game screen sits inside a window of any shape: the largest 9:16
// rectangle that fits the drawable area, centred, with bars on the other sides. Window
// coordinates (points, as events report them) and drawable pixels differ on HiDPI screens.

#include "host/math.h"

namespace tabby {

inline constexpr float kPortraitAspect = 9.0f / 16.0f;  // width / height

struct Letterbox {
    // Drawable pixels of the window, and window points per pixel (1 unless HiDPI).
    Letterbox(Vec2 drawablePixels, Vec2 windowPoints);

    // The game screen inside the drawable area, in pixels (min: top left).
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    Vec2 pixelsPerPoint{1, 1};
    Vec2 windowPoints;

    // A window point (mouse, touch) as a game screen pixel (origin at the screen's top left).
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 ScreenToWindow(Vec2 screen) const;
    // A game screen pixel as a drawable pixel.
    Vec2 ScreenToDrawable(Vec2 screen) const { return {screen.x + x, screen.y + y}; }
    Vec2 screenSize() const { return {width, height}; }
};

}  // namespace tabby
