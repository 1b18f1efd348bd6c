#include "platform/sdl/uncleared_surface.h"

#include <cstddef>

namespace tabby {

SurfaceHandle UnclearedSurface(int width, int height, Uint32 format) {
    const int pitch = width * 4;
    void* pixels = SDL_malloc(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height > 0 ? height : 1));
    if (pixels == nullptr) return nullptr;
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format));
    if (!surface) {
        SDL_free(pixels);
        return nullptr;
    }
    // Without the pre-allocated mark the surface owns the pixels: SDL_FreeSurface frees them
    // with SDL_free, which is what they came from.
    surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    return surface;
}

}  // namespace tabby
