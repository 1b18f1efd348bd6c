#pragma once
// Where things land on the game screen (pixels, origin top left), the same for every
// renderer: a world sprite's rectangle with its turn and mirroring, and a canvas rectangle.

#include <optional>

#include "host/math.h"
#include "host/screen_mapping.h"

namespace tabby {

class SpriteRenderer;
struct Rect;

struct ScreenBox {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

struct SpritePlacement {
    ScreenBox box;
    float angle = 0;  // degrees, clockwise on screen
    Vec2 centre;      // the turning point, from the box's corner
    bool flipX = false;
    bool flipY = false;
};

// Nothing when the sprite would not show (under half a pixel, or see-through).
std::optional<SpritePlacement> PlaceSprite(const SpriteRenderer& sprite, const ScreenMapping& mapping,
                                           float pixelsPerUnit, Vec2 pivot);

ScreenBox CanvasRectOnScreen(const ScreenMapping& mapping, const Rect& canvasRect);

}  // namespace tabby
