#include "platform/sdl/texture_upload.h"

#include <cstdint>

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
    for (int y = 0; y < s.h; ++y) {
        const std::uint32_t* row = Row(s, y);
        for (int x = 0; x < s.w; ++x) {
            if ((row[x] & 0xFF000000u) != 0xFF000000u) return false;
        }
    }
    return true;
}

}  // namespace

Upload UploadSurface(SDL_Renderer* renderer, SDL_Surface* surface, PackedTint tint) {
    // ARGB8888 matches the window surfaces, so the software renderer takes its fast blits.
    // A surface already in that layout is uploaded as it is; a tint goes into a copy, so the
    // caller's surface stays white.
    SurfaceHandle copy;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || tint != kNoTint) {
        copy.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!copy) return {};
        argb = copy.get();
    }
    if (tint != kNoTint) Bake(*argb, tint);
    Upload up{TextureHandle(SDL_CreateTextureFromSurface(renderer, argb)), Opaque(*argb)};
    if (up.texture) SDL_SetTextureScaleMode(up.texture.get(), SDL_ScaleModeLinear);
    return up;
}

}  // namespace tabby
