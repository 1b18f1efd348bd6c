/*
 * Draws texture copies and, on SDL's software renderer, stretches scaled ones itself into a
 * scratch texture that is then copied at its own size. MakeTexture attaches a surface over the
 * texture's pixels as user data, and Copy reaches the pixels through it. Where there is no such
 * view, no need to stretch or no usable scratch, Copy hands the job to SDL_RenderCopyF. Scratches
 * are kept by style, so copies with the same format, blend mode and kind of modulation share one.
 */
#include "platform/sdl/scaled_copy.h"

#include <algorithm>

namespace tabby {
namespace {

// The cast is unchecked: a texture drawn through Copy on the software renderer must carry a
// surface or null as its user data.
SDL_Surface* PixelView(SDL_Texture* texture) { return static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture)); }

}  // namespace

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureHandle MakeTexture(SDL_Renderer* renderer, Uint32 format, int w, int h) {
    if (!IsSoftwareRenderer(renderer)) return TextureHandle(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h));
    // The software renderer's texture is a surface whose pixels stay where they are.
    TextureHandle texture(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h));
    void* pixels = nullptr;
    int pitch = 0;
    // The lock is taken to learn the address and pitch of the pixels, which the view goes on using
    // after the unlock.
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    // The surface borrows the pixels without copying them, so it must not be used once the texture
    // is gone.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, SDL_BITSPERPIXEL(format), pitch, format);
    SDL_UnlockTexture(texture.get());
    if (view == nullptr) return nullptr;
    SDL_SetTextureUserData(texture.get(), view);
    return texture;
}

ScaledCopier::ScaledCopier(SDL_Renderer* renderer) : renderer_(renderer), software_(IsSoftwareRenderer(renderer)) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    // A renderer that draws to a surface may have no window; windowFormat_ then keeps its initial
    // value.
    if (window != nullptr) windowFormat_ = SDL_GetWindowPixelFormat(window);
}

// SDL stretches an unmodulated, unblended copy in the window's own layout straight into the
// window, as long as it lies inside it.
bool ScaledCopier::InPlace(const Style& style, const SDL_Rect& to) const {
    if (style.colourMod || style.alphaMod || style.blend != SDL_BLENDMODE_NONE || style.format != windowFormat_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return to.x >= 0 && to.y >= 0 && to.x + to.w <= w && to.y + to.h <= h;
}

void ScaledCopier::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest) {
    SDL_Surface* view = software_ ? PixelView(texture) : nullptr;
    if (view == nullptr) {
        SDL_RenderCopyF(renderer_, texture, source, &dest);
        return;
    }
    SDL_Rect from{0, 0, view->w, view->h};
    // The source is clipped to the texture, and nothing is drawn if no part is left; the
    // destination is not shrunk to match.
    if (source != nullptr && !SDL_IntersectRect(source, &from, &from)) return;
    // Where the software renderer puts it: it cuts the rectangle down to whole pixels.
    const SDL_Rect to{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                      static_cast<int>(dest.h)};
    Uint8 r = 255, g = 255, b = 255, a = 255;
    Style style{view->format->format};
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &style.blend);
    // The bitwise and is 255 only if all three channels are 255: 255 & 254 & 255 gives 254, which
    // counts as modulated.
    style.colourMod = (r & g & b) != 255;
    style.alphaMod = a != 255;

    const bool scaled = to.w != from.w || to.h != from.h;
    // A scratch is sought just for a non-empty, scaled copy that SDL cannot stretch in place; the
    // rest go the plain way below.
    Scratch* scratch = scaled && to.w > 0 && to.h > 0 && !InPlace(style, to) ? ScratchFor(style, to.w, to.h) : nullptr;
    // Locking the scratch first draws what is queued from it, so one scratch serves every
    // copy of a frame.
    void* pixels = nullptr;
    int pitch = 0;
    if (scratch == nullptr || SDL_LockTexture(scratch->texture.get(), nullptr, &pixels, &pitch) != 0) {
        SDL_RenderCopyF(renderer_, texture, source, &dest);
        return;
    }
    const SDL_Rect at{0, 0, to.w, to.h};
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &mode);
    SDL_Surface* into = PixelView(scratch->texture.get());
    const int stretched = mode == SDL_ScaleModeNearest ? SDL_SoftStretch(view, &from, into, &at)
                                                       : SDL_SoftStretchLinear(view, &from, into, &at);
    SDL_UnlockTexture(scratch->texture.get());
    // A failed stretch may leave the scratch half written, so the original texture is drawn
    // instead.
    if (stretched != 0) {
        SDL_RenderCopyF(renderer_, texture, source, &dest);
        return;
    }
    // The stretch moves bare pixels, so the modulation and blending are applied in the final copy.
    // They are set every time because the style records whether a copy is modulated, not by which
    // values.
    SDL_SetTextureColorMod(scratch->texture.get(), r, g, b);
    SDL_SetTextureAlphaMod(scratch->texture.get(), a);
    SDL_SetTextureBlendMode(scratch->texture.get(), style.blend);
    const SDL_FRect placed{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w),
                           static_cast<float>(to.h)};
    // The scratch may be larger than this copy, so `at` limits the source to the part just
    // written; both rectangles have the same size and nothing is scaled again.
    SDL_RenderCopyF(renderer_, scratch->texture.get(), &at, &placed);
    ++stretches_;
}

ScaledCopier::Scratch* ScaledCopier::ScratchFor(const Style& style, int w, int h) {
    auto slot = std::find_if(scratches_.begin(), scratches_.end(), [&](const Scratch& s) { return s.texture && s.style == style; });
    if (slot == scratches_.end()) {
        slot = std::find_if(scratches_.begin(), scratches_.end(), [](const Scratch& s) { return !s.texture; });
        // With every slot taken by another style none is evicted, and the caller falls back to a
        // plain copy.
        if (slot == scratches_.end()) return nullptr;
    }
    if (slot->texture && slot->w >= w && slot->h >= h) return &*slot;
    // Made, or grown to the largest copy so far, once.
    const int sw = std::max(slot->w, w), sh = std::max(slot->h, h);
    // Each side grows on its own: a 100 x 40 scratch asked for 60 x 80 becomes 100 x 80, so it
    // still holds the earlier copies.
    slot->texture = MakeTexture(renderer_, style.format, sw, sh);
    // Clearing the slot forgets its old size and style, which leaves it free for a later attempt.
    if (!slot->texture) {
        *slot = Scratch{};
        return nullptr;
    }
    slot->style = style;
    slot->w = sw;
    slot->h = sh;
    return &*slot;
}

}  // namespace tabby
