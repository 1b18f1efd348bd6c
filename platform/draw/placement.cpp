/*
 * Works out pixel rectangles from world and canvas geometry: PlaceSprite scales a sprite to pixels
 * and sets it around its pivot, while CanvasRectOnScreen maps two opposite corners.
 */
#include "platform/draw/placement.h"

#include <algorithm>
#include <cmath>

#include "host/game_object.h"
#include "host/sprite_renderer.h"
#include "host/ui_rect.h"

namespace tabby {

std::optional<SpritePlacement> PlaceSprite(const SpriteRenderer& sprite, const ScreenMapping& mapping,
                                           float pixelsPerUnit, Vec2 pivot) {
    const Transform* t = sprite.transform();
    const Vec3 scale = t->lossyScale();
    float w = sprite.size.x * scale.x * pixelsPerUnit;
    float h = sprite.size.y * scale.y * pixelsPerUnit;
    SpritePlacement p;
    // The sign has to be read before abs drops it. Size 2, scale -1.5 and 100 pixels per unit give
    // -300: the box is 300 wide and mirrored, or unmirrored if sprite.flipX was already set.
    p.flipX = sprite.flipX != (w < 0);
    p.flipY = sprite.flipY != (h < 0);
    w = std::abs(w);
    h = std::abs(h);
    if (w < 0.5f || h < 0.5f || sprite.color.a <= 0) return std::nullopt;
    const Vec2 at = mapping.WorldToScreen(t->position().xy());
    p.box = {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    p.angle = -t->rotationZ();
    p.centre = {pivot.x * w, pivot.y * h};
    return p;
}

ScreenBox CanvasRectOnScreen(const ScreenMapping& mapping, const Rect& r) {
    const Vec2 a = mapping.CanvasToScreen({r.min.x, r.max().y});
    const Vec2 b = mapping.CanvasToScreen({r.max().x, r.min.y});
    // min and abs keep the corner at the top left and the size positive, whichever way the mapping
    // runs an axis.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace tabby
