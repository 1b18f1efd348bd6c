#pragma once
// Turns a freshly drawn surface (an SVG raster, a line of text) into a texture in the pixel
// layout the renderers blit fastest (an opaque one in the window's layout), with a tint multiplied into its pixels (the software
// renderer's colour- and alpha-modulated blits are several times slower than plain ones), and
// noting whether it has transparent pixels.

#include <SDL.h>

#include "platform/sdl/raster_settler.h"
#include "platform/sdl/sdl_handles.h"

namespace tabby {

struct Upload {
    TextureHandle texture;
    bool opaque = false;  // no transparent pixel: copied without blending
    // With `withCore`, a see-through raster's opaque middle (opaque_core.h), when worth it.
    TextureHandle core;
    SDL_Rect coreRect{0, 0, 0, 0};
};

Upload UploadSurface(SDL_Renderer* renderer, SDL_Surface* surface, PackedTint tint = kNoTint, bool withCore = false);

}  // namespace tabby
