#include "platform/sdl/opaque_core.h"

#include <cstdint>
#include <vector>

namespace tabby {

SDL_Rect LargestOpaqueRect(const SDL_Surface& argb) {
    // Row by row, the run of opaque pixels above each column, and the largest rectangle under
    // that histogram: a stack of rising bars, each with the column it reaches back to. A bar
    // as tall as the one on top adds nothing, so the long flat stretches of a tile's rows cost
    // one comparison a pixel.
    struct Bar {
        int left;
        int height;
    };
    const int w = argb.w;
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0);  // height[w] stays 0 and empties the stack
    std::vector<Bar> stack(height.size() + 1);
    SDL_Rect best{0, 0, 0, 0};
    int bestArea = 0;
    for (int y = 0; y < argb.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb.pixels) + y * argb.pitch);
        for (int x = 0; x < w; ++x) height[static_cast<std::size_t>(x)] = row[x] >= 0xFF000000u ? height[static_cast<std::size_t>(x)] + 1 : 0;
        std::size_t top = 0;  // stack[0] is a floor of height 0 that is never taken
        stack[0] = {0, 0};
        for (int x = 0; x <= w; ++x) {
            const int h = height[static_cast<std::size_t>(x)];
            int left = x;
            while (stack[top].height > h) {
                const Bar bar = stack[top--];
                if (bar.height * (x - bar.left) > bestArea) {
                    bestArea = bar.height * (x - bar.left);
                    best = {bar.left, y - bar.height + 1, x - bar.left, bar.height};
                }
                left = bar.left;
            }
            if (stack[top].height < h) stack[++top] = {left, h};
        }
    }
    return best;
}

bool WorthACore(const SDL_Rect& core, PixelSize raster) {
    return core.w >= 16 && core.h >= 16 && 3 * core.w * core.h >= raster.width * raster.height;
}

void CopyInParts(SDL_Renderer* renderer, SDL_Texture* whole, SDL_Texture* core, const SDL_Rect& coreRect,
                 PixelSize size, const SDL_FRect& dest) {
    const int right = coreRect.x + coreRect.w, bottom = coreRect.y + coreRect.h;
    // Above and below the core across the whole width, then left and right of it.
    const SDL_Rect rim[] = {{0, 0, size.width, coreRect.y},
                            {0, bottom, size.width, size.height - bottom},
                            {0, coreRect.y, coreRect.x, coreRect.h},
                            {right, coreRect.y, size.width - right, coreRect.h}};
    for (const SDL_Rect& part : rim) {
        if (part.w <= 0 || part.h <= 0) continue;
        const SDL_FRect at{dest.x + static_cast<float>(part.x), dest.y + static_cast<float>(part.y),
                           static_cast<float>(part.w), static_cast<float>(part.h)};
        SDL_RenderCopyF(renderer, whole, &part, &at);
    }
    const SDL_FRect at{dest.x + static_cast<float>(coreRect.x), dest.y + static_cast<float>(coreRect.y),
                       static_cast<float>(coreRect.w), static_cast<float>(coreRect.h)};
    SDL_RenderCopyF(renderer, core, nullptr, &at);
}

}  // namespace tabby
