/*
 * Converts points between the spaces through fractions of the screen size, flipping y on the way.
 * The methods come in inverse pairs, so a change to one must be mirrored in its partner.
 */
#include "host/screen_mapping.h"

namespace tabby {

ScreenMapping::ScreenMapping(Vec2 screenSize, CameraView camera) : screen_(screenSize), camera_(camera) {
    // Keeps the later divisions by the screen size, aspect() included, away from zero.
    if (screen_.x <= 0) screen_.x = 1;
    if (screen_.y <= 0) screen_.y = 1;
}

Vec2 ScreenMapping::ScreenToWorld(Vec2 screen) const {
    const float halfHeight = camera_.orthographicSize;
    const float halfWidth = halfHeight * aspect();
    // On a 1080 x 1920 screen with size 5, halfWidth is 2.8125, so pixel (1080, 0) lands 2.8125
    // right of the centre and 5 above it.
    return {camera_.center.x + (screen.x / screen_.x - 0.5f) * 2 * halfWidth,
            camera_.center.y + (0.5f - screen.y / screen_.y) * 2 * halfHeight};
}

Vec2 ScreenMapping::WorldToScreen(Vec2 world) const {
    const float halfHeight = camera_.orthographicSize;
    const float halfWidth = halfHeight * aspect();
    return {((world.x - camera_.center.x) / (2 * halfWidth) + 0.5f) * screen_.x,
            (0.5f - (world.y - camera_.center.y) / (2 * halfHeight)) * screen_.y};
}

Vec2 ScreenMapping::ScreenToCanvas(Vec2 screen) const {
    const float k = kCanvasHeight / screen_.y;
    return {screen.x * k, (screen_.y - screen.y) * k};
}

Vec2 ScreenMapping::CanvasToScreen(Vec2 canvas) const {
    const float k = screen_.y / kCanvasHeight;
    return {canvas.x * k, screen_.y - canvas.y * k};
}

Vec2 ScreenMapping::canvasSize() const { return {kCanvasHeight * aspect(), kCanvasHeight}; }

}  // namespace tabby
