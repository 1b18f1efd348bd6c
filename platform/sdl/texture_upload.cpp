#include "platform/sdl/texture_upload.h"

#include <cstdint>

#include "platform/sdl/opaque_core.h"
#include "platform/sdl/scratch_copy.h"

namespace tabby {
namespace {

std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

// Multiplies every ARGB8888 pixel by the tint, channel by channel.
void Bake(SDL_Surface& s, PackedTint tint) {
    const std::uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
    const auto mul = [](std::uint32_t v, std::uint32_t k) { return (v * k + 127) / 255; };
    for (int y = 0; y < s.h; ++y) {
        std::uint32_t* row = Row(s, y);
        for (int x = 0; x < s.w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = mul(p >> 24, ta) << 24 | mul((p >> 16) & 0xFF, tr) << 16 | mul((p >> 8) & 0xFF, tg) << 8 |
                     mul(p & 0xFF, tb);
        }
    }
}

bool Opaque(SDL_Surface& s) {
    // The pixels of a row ANDed together, with no test per pixel (so the loop vectorises),
    // and their alpha tested once per row: an opaque full-screen raster is read in a fraction
    // of the time.
    for (int y = 0; y < s.h; ++y) {
        const std::uint32_t* row = Row(s, y);
        std::uint32_t all = ~0u;
        for (int x = 0; x < s.w; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

// The layout an opaque raster is kept in: the window's own when it is ARGB8888 without the
// alpha (as the software and dummy drivers' windows are), so that the software renderer
// copies it row by row instead of converting every pixel.
Uint32 OpaqueLayout(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const bool plain = window != nullptr && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888;
    return plain ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

// The part `r` of an ARGB8888 surface as a texture of `format`, which is ARGB8888 or, for an
// opaque part, RGB888: the same bytes, RGB888 being ARGB8888 with the top byte ignored.
TextureHandle TextureOf(SDL_Renderer* renderer, SDL_Surface& argb, const SDL_Rect& r, Uint32 format) {
    TextureHandle texture = MakeTexture(renderer, format, r.w, r.h);
    const auto* first = static_cast<const std::uint8_t*>(argb.pixels) + r.y * argb.pitch + r.x * 4;
    if (texture && SDL_UpdateTexture(texture.get(), nullptr, first, argb.pitch) != 0) texture.reset();
    return texture;
}

}  // namespace

Upload UploadSurface(SDL_Renderer* renderer, SDL_Surface* surface, PackedTint tint, bool withCore) {
    // Our pixel code reads ARGB8888. A surface already in that layout is uploaded as it is; a
    // tint goes into a copy, so the caller's surface stays white.
    SurfaceHandle copy;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || tint != kNoTint) {
        copy.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!copy) return {};
        argb = copy.get();
    }
    if (tint != kNoTint) Bake(*argb, tint);
    Upload up;
    up.opaque = Opaque(*argb);
    const bool plainWindow = OpaqueLayout(renderer) == SDL_PIXELFORMAT_RGB888;
    const SDL_Rect whole{0, 0, argb->w, argb->h};
    if (up.opaque && plainWindow) up.texture = TextureOf(renderer, *argb, whole, SDL_PIXELFORMAT_RGB888);
    if (!up.texture && IsSoftwareRenderer(renderer)) {
        up.texture = TextureOf(renderer, *argb, whole, SDL_PIXELFORMAT_ARGB8888);
        if (up.texture) SDL_SetTextureBlendMode(up.texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (!up.texture) up.texture.reset(SDL_CreateTextureFromSurface(renderer, argb));
    if (!up.texture) return up;
    SDL_SetTextureScaleMode(up.texture.get(), SDL_ScaleModeLinear);
    if (withCore && !up.opaque && plainWindow) {
        const SDL_Rect core = LargestOpaqueRect(*argb);
        if (WorthACore(core, {argb->w, argb->h})) {
            up.core = TextureOf(renderer, *argb, core, SDL_PIXELFORMAT_RGB888);
            if (up.core) up.coreRect = core;
        }
    }
    return up;
}

}  // namespace tabby
