/*
 * Fits the game screen into the drawable area once, in the constructor, then converts points
 * between window and screen with the stored scale and offsets.
 */
#include "platform/draw/letterbox.h"

#include <cmath>

namespace tabby {

Letterbox::Letterbox(Vec2 drawablePixels, Vec2 windowPoints) : windowPoints(windowPoints) {
    // A window without a size keeps the scale at 1 instead of dividing by zero.
    if (windowPoints.x > 0 && windowPoints.y > 0) {
        pixelsPerPoint = {drawablePixels.x / windowPoints.x, drawablePixels.y / windowPoints.y};
    }
    // Whole pixels, so sprites rasterised for the screen land on pixel edges.
    if (drawablePixels.x / drawablePixels.y > kPortraitAspect) {
        // A 1920 by 1080 area takes this branch: the height is 1080, the width 607.5 rounds to
        // 608, and x becomes (1920 - 608) / 2 = 656.
        height = drawablePixels.y;
        width = std::round(height * kPortraitAspect);
    } else {
        width = drawablePixels.x;
        height = std::round(width / kPortraitAspect);
    }
    x = std::floor((drawablePixels.x - width) / 2);
    y = std::floor((drawablePixels.y - height) / 2);
}

Vec2 Letterbox::WindowToScreen(Vec2 windowPoint) const {
    return {windowPoint.x * pixelsPerPoint.x - x, windowPoint.y * pixelsPerPoint.y - y};
}

Vec2 Letterbox::ScreenToWindow(Vec2 screen) const {
    return {(screen.x + x) / pixelsPerPoint.x, (screen.y + y) / pixelsPerPoint.y};
}

}  // namespace tabby
