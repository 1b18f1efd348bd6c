/*
 * Paints scaled and turned textures into scratch textures kept between calls, then draws those
 * unscaled, and hands the copy to SDL when no scratch can be had or written. MakeTexture hangs a
 * surface over a texture's pixels as its user data and PixelView reads it back, so sources and
 * scratches alike can be worked on as surfaces. Copy and CopyTurned share one path: StyleOf reads
 * the texture's state, ScratchFor picks a scratch, Open locks it, the pixels are written, and
 * Place draws it. The scratch has to be unlocked between the writing and the drawing.
 */
#include "platform/sdl/scratch_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tabby {
namespace {

// Null when no surface was attached to the texture; Copy and CopyTurned then leave the work to
// SDL.
SDL_Surface* PixelView(SDL_Texture* texture) { return static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture)); }

// The pitch counts bytes, so the offset is added before the cast. Pixels must be 32 bits wide.
std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

// Mixes two ARGB pixels, `f` of 256 parts of the second, two channels at a time.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // Each channel has 16 bits to itself, and 255 * 256 = 65280 still fits, so nothing carries
    // into its neighbour. Mixing 0 and 255 with f = 64 gives 16320 >> 8 = 63.
    const std::uint32_t rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    // Alpha and green are shifted down before the multiplication, which leaves their results
    // already in the upper byte of each half; hence the mask and no shift back.
    const std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * (256 - f) + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Samples a raster between its pixels: the four nearest, weighted by nearness and, where some
// are see-through, by their opacity too, so clear pixels lend no colour. Outside `part`
// counts as clear, which smooths the turned picture's edges.
class Sampler {
public:
    Sampler(SDL_Surface& raster, const SDL_Rect& part) : raster_(raster), part_(part), alpha_(raster.format->Amask != 0) {}

    // At (x, y) in raster pixels from the first pixel's centre, in 1/65536 pixels; ARGB8888.
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        // The shift rounds down for negative positions too: -32768 (half a pixel before the first
        // centre) gives pixel -1 and a fraction of 128, so the first pixel gets half the weight.
        const int x0 = x >> 16, y0 = y >> 16;
        const auto fx8 = static_cast<std::uint32_t>((x >> 8) & 0xFF), fy8 = static_cast<std::uint32_t>((y >> 8) & 0xFF);
        // The quick path reads pixels x0 and x0 + 1 on two rows, so all four must lie in the part.
        // With a part 4 wide from 0, x0 of -1 or 3 still touches one column and goes to Edge,
        // while -2 or 4 touches none and is clear.
        if (x0 < part_.x || y0 < part_.y || x0 + 1 >= part_.x + part_.w || y0 + 1 >= part_.y + part_.h) {
            if (x0 < part_.x - 1 || y0 < part_.y - 1 || x0 >= part_.x + part_.w || y0 >= part_.y + part_.h) return 0;
            return Edge(x0, y0, static_cast<float>(fx8) / 256, static_cast<float>(fy8) / 256);
        }
        const std::uint32_t* top = Row(raster_, y0) + x0;
        const std::uint32_t* bottom = Row(raster_, y0 + 1) + x0;
        // A format without an alpha mask leaves the top byte without meaning, so it is forced to
        // opaque before the tests on it below.
        const std::uint32_t opaque = alpha_ ? 0 : 0xFF000000u;
        const std::uint32_t p00 = top[0] | opaque, p01 = top[1] | opaque, p10 = bottom[0] | opaque, p11 = bottom[1] | opaque;
        if (((p00 | p01 | p10 | p11) >> 24) == 0) return 0;
        // With four opaque pixels the opacity weights are equal, so plain integer mixing will do;
        // the slower float sums are kept for mixed opacity.
        if (((p00 & p01 & p10 & p11) >> 24) == 0xFF) return Mix(Mix(p00, p01, fx8), Mix(p10, p11, fx8), fy8);
        const float wx = static_cast<float>(fx8) / 256, wy = static_cast<float>(fy8) / 256;
        float a = 0, r = 0, g = 0, b = 0;
        Add(p00, (1 - wx) * (1 - wy), a, r, g, b);
        Add(p01, wx * (1 - wy), a, r, g, b);
        Add(p10, (1 - wx) * wy, a, r, g, b);
        Add(p11, wx * wy, a, r, g, b);
        return Pixel(a, r, g, b);
    }

private:
    std::uint32_t Edge(int x0, int y0, float wx, float wy) const {
        float a = 0, r = 0, g = 0, b = 0;
        const float weights[2][2] = {{(1 - wx) * (1 - wy), wx * (1 - wy)}, {(1 - wx) * wy, wx * wy}};
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                const int x = x0 + dx, y = y0 + dy;
                // A neighbour outside the part adds neither colour nor opacity, so the result
                // fades out without reading past the raster or into the picture next to it.
                if (x < part_.x || y < part_.y || x >= part_.x + part_.w || y >= part_.y + part_.h) continue;
                Add(Row(raster_, y)[x] | (alpha_ ? 0 : 0xFF000000u), weights[dy][dx], a, r, g, b);
            }
        }
        return Pixel(a, r, g, b);
    }
    // Sums colours multiplied by their opacity; Pixel divides that out again.
    static void Add(std::uint32_t p, float weight, float& a, float& r, float& g, float& b) {
        const float pa = static_cast<float>(p >> 24) * weight;
        a += pa;
        r += pa * static_cast<float>((p >> 16) & 0xFF);
        g += pa * static_cast<float>((p >> 8) & 0xFF);
        b += pa * static_cast<float>(p & 0xFF);
    }
    // Halfway between opaque red and a clear pixel, a is 127.5 and r is 127.5 * 255, so the result
    // is full red at alpha 128 and not a darkened red. Zero opacity returns early, as there is
    // nothing to divide by.
    static std::uint32_t Pixel(float a, float r, float g, float b) {
        if (a <= 0) return 0;
        const float per = 1 / a;
        const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        return channel(a) << 24 | channel(r * per) << 16 | channel(g * per) << 8 | channel(b * per);
    }

    SDL_Surface& raster_;
    SDL_Rect part_;
    bool alpha_;
};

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
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    // The surface borrows the texture's pixels and does not own them, so it must not be used after
    // the texture is gone. On failure the handle releases the texture.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, SDL_BITSPERPIXEL(format), pitch, format);
    SDL_UnlockTexture(texture.get());
    if (view == nullptr) return nullptr;
    SDL_SetTextureUserData(texture.get(), view);
    return texture;
}

ScratchCopier::ScratchCopier(SDL_Renderer* renderer) : renderer_(renderer), software_(IsSoftwareRenderer(renderer)) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    // Without a window the format stays 0, which matches no real pixel format, so InPlace then
    // refuses every copy.
    if (window != nullptr) windowFormat_ = SDL_GetWindowPixelFormat(window);
}

// The exact tint goes out through `tint` and only its flags go into the style, so copies tinted
// 100 and 200 can share one scratch. The caller presets `tint` to white.
ScratchCopier::Style ScratchCopier::StyleOf(SDL_Texture* texture, Uint32 format, SDL_Color& tint) {
    Style style{format};
    SDL_GetTextureColorMod(texture, &tint.r, &tint.g, &tint.b);
    SDL_GetTextureAlphaMod(texture, &tint.a);
    SDL_GetTextureBlendMode(texture, &style.blend);
    // The AND of the three is 255 only if each of them is 255.
    style.colourMod = (tint.r & tint.g & tint.b) != 255;
    style.alphaMod = tint.a != 255;
    return style;
}

// SDL stretches an unmodulated, unblended copy in the window's own layout straight into the
// window, as long as it lies inside it.
bool ScratchCopier::InPlace(const Style& style, const SDL_Rect& to) const {
    if (style.colourMod || style.alphaMod || style.blend != SDL_BLENDMODE_NONE || style.format != windowFormat_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return to.x >= 0 && to.y >= 0 && to.x + to.w <= w && to.y + to.h <= h;
}

void ScratchCopier::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest) {
    SDL_Surface* view = software_ ? PixelView(texture) : nullptr;
    if (view == nullptr) {
        SDL_RenderCopyF(renderer_, texture, source, &dest);
        return;
    }
    SDL_Rect from{0, 0, view->w, view->h};
    // A source wholly outside the texture draws nothing. Otherwise `from` is cut to the texture,
    // so the stretch cannot read beyond it.
    if (source != nullptr && !SDL_IntersectRect(source, &from, &from)) return;
    // Where the software renderer puts it: it cuts the rectangle down to whole pixels.
    const SDL_Rect to{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                      static_cast<int>(dest.h)};
    SDL_Color tint{255, 255, 255, 255};
    const Style style = StyleOf(texture, view->format->format, tint);
    const bool scaled = to.w != from.w || to.h != from.h;
    // Copies at their own size need no stretch, and empty ones would ask for a scratch without
    // pixels. ScratchFor comes last, so a slot is taken only by a copy that will use it.
    Scratch* scratch = scaled && to.w > 0 && to.h > 0 && !InPlace(style, to) ? ScratchFor(style, to.w, to.h) : nullptr;
    SDL_Surface* into = scratch != nullptr ? Open(*scratch) : nullptr;
    if (into == nullptr) {
        SDL_RenderCopyF(renderer_, texture, source, &dest);
        return;
    }
    // The scratch may be larger than this copy, so only its top left corner is filled.
    const SDL_Rect at{0, 0, to.w, to.h};
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &mode);
    const int stretched = mode == SDL_ScaleModeNearest ? SDL_SoftStretch(view, &from, into, &at)
                                                       : SDL_SoftStretchLinear(view, &from, into, &at);
    // Unlocked before the result is looked at, so the scratch is not left locked when the stretch
    // fails.
    SDL_UnlockTexture(scratch->texture.get());
    if (stretched != 0) {
        SDL_RenderCopyF(renderer_, texture, source, &dest);
        return;
    }
    Place(*scratch, style, tint, to);
}

void ScratchCopier::CopyTurned(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, float angle,
                               SDL_FPoint pivot, SDL_RendererFlip flip) {
    SDL_Surface* view = software_ ? PixelView(texture) : nullptr;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_Rect from{0, 0, view != nullptr ? view->w : 0, view != nullptr ? view->h : 0};
    if (view != nullptr && source != nullptr && !SDL_IntersectRect(source, &from, &from)) return;
    // The turned rectangle's box on the screen, clipped to it.
    const float turn = angle * static_cast<float>(M_PI) / 180, c = std::cos(turn), s = std::sin(turn);
    // The pivot in screen coordinates; the box below starts there and grows to take in the four
    // turned corners. A 100 x 50 rectangle at (0, 0) turned by 90 degrees about its centre (50,
    // 25) spans about 25 to 75 across and -25 to 75 down.
    const float px = dest.x + pivot.x, py = dest.y + pivot.y;
    float left = px, top = py, right = px, bottom = py;
    for (const SDL_FPoint corner : {SDL_FPoint{0, 0}, SDL_FPoint{dest.w, 0}, SDL_FPoint{0, dest.h}, SDL_FPoint{dest.w, dest.h}}) {
        const float dx = corner.x - pivot.x, dy = corner.y - pivot.y;
        const float x = px + dx * c - dy * s, y = py + dx * s + dy * c;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // Rounded outwards, so that pixels the rectangle covers only in part are in the box.
    SDL_Rect box{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)), 0, 0};
    box.w = static_cast<int>(std::ceil(right)) - box.x;
    box.h = static_cast<int>(std::ceil(bottom)) - box.y;
    const SDL_Rect screen{0, 0, outW, outH};
    // Clipping bounds the scratch by the output size, however large the turned picture is. Without
    // a view the box goes unused, since SDL draws the copy.
    if (view != nullptr && !SDL_IntersectRect(&box, &screen, &box)) return;

    SDL_Color tint{255, 255, 255, 255};
    // The turned picture has see-through corners, so it is blended even where the raster is not.
    Style style = StyleOf(texture, SDL_PIXELFORMAT_ARGB8888, tint);
    if (style.blend == SDL_BLENDMODE_NONE) style.blend = SDL_BLENDMODE_BLEND;
    Scratch* scratch = view != nullptr && dest.w > 0 && dest.h > 0 ? ScratchFor(style, box.w, box.h) : nullptr;
    SDL_Surface* into = scratch != nullptr ? Open(*scratch) : nullptr;
    if (into == nullptr) {
        SDL_RenderCopyExF(renderer_, texture, source, &dest, angle, &pivot, flip);
        return;
    }
    // Each screen pixel's centre turned back into the rectangle, flipped, then scaled into the
    // raster: linear in the screen position, so stepped along a row in 1/65536 pixels.
    const float flipX = (flip & SDL_FLIP_HORIZONTAL) != 0 ? -1.0f : 1.0f, flipY = (flip & SDL_FLIP_VERTICAL) != 0 ? -1.0f : 1.0f;
    // Raster pixels per screen pixel, negative along a flipped axis so that the walk runs
    // backwards.
    const float scaleX = flipX * static_cast<float>(from.w) / dest.w, scaleY = flipY * static_cast<float>(from.h) / dest.h;
    // A flipped axis starts at the far side, and the half pixel goes off because Sampler counts
    // from the first pixel's centre. For 64 raster pixels drawn 128 wide, unturned, the first
    // screen pixel samples at 0.5 * 0.5 - 0.5 = -0.25, or at 63.5 - 0.25 = 63.25 when flipped.
    const float originX = static_cast<float>(from.x) + ((flipX < 0 ? static_cast<float>(from.w) : 0.0f)) - 0.5f;
    const float originY = static_cast<float>(from.y) + ((flipY < 0 ? static_cast<float>(from.h) : 0.0f)) - 0.5f;
    const auto fixed = [](float v) { return static_cast<std::int32_t>(std::lround(v * 65536)); };
    const std::int32_t stepX = fixed(c * scaleX), stepY = fixed(-s * scaleY);
    const Sampler sampler(*view, from);
    for (int y = 0; y < box.h; ++y) {
        std::uint32_t* row = Row(*into, y);
        const float dx = static_cast<float>(box.x) + 0.5f - px, dy = static_cast<float>(box.y + y) + 0.5f - py;
        // Worked out afresh for each row, so the rounding of the steps adds up along one row at
        // most: under 0.01 pixels over 1000.
        std::int32_t u = fixed(originX + (pivot.x + dx * c + dy * s) * scaleX);
        std::int32_t v = fixed(originY + (pivot.y - dx * s + dy * c) * scaleY);
        // Every pixel of the box is written, clear ones too, because the scratch still holds an
        // earlier picture.
        for (int x = 0; x < box.w; ++x, u += stepX, v += stepY) row[x] = sampler.At(u, v);
    }
    SDL_UnlockTexture(scratch->texture.get());
    Place(*scratch, style, tint, box);
}

// The lock is taken for its effect; its pointer is dropped because the attached surface already
// covers the same pixels. The caller unlocks after writing.
SDL_Surface* ScratchCopier::Open(Scratch& scratch) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch.texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    return PixelView(scratch.texture.get());
}

void ScratchCopier::Place(Scratch& scratch, const Style& style, SDL_Color tint, const SDL_Rect& at) {
    // Set on each use, since copies with other tints may have used this scratch in between.
    SDL_SetTextureColorMod(scratch.texture.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(scratch.texture.get(), tint.a);
    SDL_SetTextureBlendMode(scratch.texture.get(), style.blend);
    const SDL_Rect corner{0, 0, at.w, at.h};
    const SDL_FRect placed{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                           static_cast<float>(at.h)};
    SDL_RenderCopyF(renderer_, scratch.texture.get(), &corner, &placed);
    ++scratchCopies_;
}

// Null when all slots hold other styles or no texture can be made. Slots are not taken away from a
// style, so the pointer and its texture stay good until the same style needs a larger size.
ScratchCopier::Scratch* ScratchCopier::ScratchFor(const Style& style, int w, int h) {
    auto slot = std::find_if(scratches_.begin(), scratches_.end(), [&](const Scratch& s) { return s.texture && s.style == style; });
    if (slot == scratches_.end()) {
        slot = std::find_if(scratches_.begin(), scratches_.end(), [](const Scratch& s) { return !s.texture; });
        if (slot == scratches_.end()) return nullptr;
    }
    if (slot->texture && slot->w >= w && slot->h >= h) return &*slot;
    // Made, or grown to the largest copy so far, once.
    const int sw = std::max(slot->w, w), sh = std::max(slot->h, h);
    slot->texture = MakeTexture(renderer_, style.format, sw, sh);
    // A failed slot is emptied in full, so its old style and size do not carry over to the next
    // user.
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
