#include "platform/sdl/opaque_core.h"

#include <cstdint>
#include <vector>

namespace tabby {

SDL_Rect LargestOpaqueRect(const SDL_Surface& argb) {
    // Row by row, the run of opaque pixels above each column, and the largest rectangle under
    // that histogram (the usual stack of rising bars).
    std::vector<int> height(static_cast<std::size_t>(argb.w) + 1, 0);
    std::vector<int> stack;
    stack.reserve(height.size());
    SDL_Rect best{0, 0, 0, 0};
    for (int y = 0; y < argb.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb.pixels) + y * argb.pitch);
        for (int x = 0; x < argb.w; ++x) height[static_cast<std::size_t>(x)] = (row[x] >> 24) == 0xFF ? height[static_cast<std::size_t>(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= argb.w; ++x) {  // height[w] stays 0 and empties the stack
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= height[static_cast<std::size_t>(x)]) {
                const int h = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (h * (x - left) > best.w * best.h) best = {left, y - h + 1, x - left, h};
            }
            stack.push_back(x);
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
