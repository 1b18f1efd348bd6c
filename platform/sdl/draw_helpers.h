#pragma once
// Small drawing helpers shared by the world and the UI passes of the renderer.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/math.h"
#include "host/sprite_renderer.h"
#include "platform/draw/letterbox.h"
#include "platform/sdl/raster_settler.h"

namespace tabby {

inline Uint8 ColorChannel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Modulates a texture by a colour, unless the colour is already in its pixels (`baked`).
// An opaque texture is copied without blending unless the colour makes it see-through.
inline void Tint(SDL_Texture* texture, Color c, bool baked, bool opaque) {
    if (baked) c = {1, 1, 1, 1};
    const Uint8 alpha = ColorChannel(c.a);
    SDL_SetTextureColorMod(texture, ColorChannel(c.r), ColorChannel(c.g), ColorChannel(c.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// True when a rectangle (grown by its own size, for rotation) misses the screen.
inline bool OffScreen(const SDL_FRect& r, const Letterbox& box) {
    const float grow = std::max(r.w, r.h);
    return r.x + r.w + grow < 0 || r.y + r.h + grow < 0 || r.x - grow > box.width || r.y - grow > box.height;
}

// Where rectangle `r` lies once turned clockwise on screen by quarter turns about the point
// `centre` (relative to its corner), as SDL's angled copy would place it.
inline SDL_FRect TurnedRect(const SDL_FRect& r, SDL_FPoint centre, int quarterTurns) {
    const float px = r.x + centre.x, py = r.y + centre.y;
    switch (quarterTurns) {
        case 1: return {px + centre.y - r.h, py - centre.x, r.h, r.w};
        case 2: return {px + centre.x - r.w, py + centre.y - r.h, r.w, r.h};
        case 3: return {px - centre.y, py + centre.x - r.w, r.h, r.w};
        default: return r;
    }
}

// Where a w x h block goes inside `box` for an alignment. With an empty box (a point) the
// point becomes the block's corner, edge middle or centre that the alignment names.
inline SDL_FRect Align(TextAlignment a, const SDL_FRect& box, float w, float h) {
    const auto column = static_cast<float>(static_cast<int>(a) % 3);  // left, centre, right
    const auto row = static_cast<float>(static_cast<int>(a) / 3);     // upper, middle, lower
    return {box.x + (box.w - w) * 0.5f * column, box.y + (box.h - h) * 0.5f * row, w, h};
}

inline PixelSize RoundedSize(float w, float h) {
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace tabby
