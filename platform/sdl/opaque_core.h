#pragma once
// The opaque middle of a raster, drawn apart. The software renderer blends a picture pixel by
// pixel even where it is fully opaque; a board tile or a body piece is mostly opaque, so its
// largest opaque rectangle is kept as a second texture in the window's layout and copied
// plainly, and only the rim around it is blended.

#include <SDL.h>

#include "platform/sdl/raster_settler.h"

namespace tabby {

// The largest rectangle of fully opaque pixels of an ARGB8888 surface; empty if there is none.
SDL_Rect LargestOpaqueRect(const SDL_Surface& argb);

// Worth a texture of its own: a good share of a raster big enough to matter.
bool WorthACore(const SDL_Rect& core, PixelSize raster);

// Draws a raster of `size` at `dest` (whole pixels, the raster's own size): `core` (opaque,
// from `coreRect` of the raster) without blending, the rim from `whole` with its blend mode.
void CopyInParts(SDL_Renderer* renderer, SDL_Texture* whole, SDL_Texture* core, const SDL_Rect& coreRect,
                 PixelSize size, const SDL_FRect& dest);

}  // namespace tabby
