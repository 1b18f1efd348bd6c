// The UI pass of SdlRenderer: canvases, images (with fill amounts) and texts.

#include <array>
#include <cmath>

#include "host/game_object.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "platform/draw/placement.h"
#include "platform/sdl/draw_helpers.h"
#include "platform/sdl/sdl_renderer.h"

namespace tabby {
namespace {

// A radial fill as a fan of triangles from the centre, starting at twelve o'clock and going
// clockwise. Between two rectangle corners the boundary is one straight edge, so the fan
// needs only the start, the corners it passes and the end point.
class RadialFan {
public:
    // Vertex 0 is the centre and each triangle starts from it. At most seven vertices are added
    // (centre, start, four corners, end), which makes five triangles, just what the fixed arrays
    // hold. A square with fill 0.25 has its first corner at 45 degrees and its end at 90, so the
    // fan is centre, top middle, top right corner and right middle: two triangles.
    RadialFan(const SDL_FRect& d, float fill, SDL_Color color) {
        const float hw = d.w / 2, hh = d.h / 2;
        const SDL_FPoint c{d.x + hw, d.y + hh};
        // The angle from twelve o'clock to the top right corner; the other corners follow by
        // symmetry. It depends on the box's shape: 200 x 100 gives about 63 degrees, not 45.
        const float corner = std::atan2(hw, hh) * 180 / static_cast<float>(M_PI);
        const float end = 360 * fill;
        const std::array<float, 4> corners{corner, 180 - corner, 180 + corner, 360 - corner};
        Add(c, d, color);
        Add(Boundary(c, hw, hh, 0), d, color);
        for (float a : corners) {
            // The corners are in rising order. One that lies exactly at the end is skipped, since
            // the end point added below falls on it.
            if (a < end) Add(Boundary(c, hw, hh, a), d, color);
        }
        Add(Boundary(c, hw, hh, end), d, color);
        for (int i = 1; i + 1 < count_; ++i) {
            indices_[static_cast<std::size_t>(indexCount_++)] = 0;
            indices_[static_cast<std::size_t>(indexCount_++)] = i;
            indices_[static_cast<std::size_t>(indexCount_++)] = i + 1;
        }
    }
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture) const {
        SDL_RenderGeometry(renderer, texture, vertices_.data(), count_, indices_.data(), indexCount_);
    }

private:
    // Goes from the centre in the given direction to whichever edge comes first. Screen y grows
    // downwards, hence the minus on the cosine. A direction parallel to a pair of edges gets a
    // huge distance to them instead of a division by zero.
    static SDL_FPoint Boundary(SDL_FPoint c, float hw, float hh, float degrees) {
        const float r = degrees * static_cast<float>(M_PI) / 180;
        const float dx = std::sin(r), dy = -std::cos(r);
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        return {c.x + dx * t, c.y + dy * t};
    }
    // Texture coordinates are the point's share of the whole box, so a partial fan uncovers the
    // picture in place rather than squeezing it.
    void Add(SDL_FPoint p, const SDL_FRect& d, SDL_Color color) {
        vertices_[static_cast<std::size_t>(count_++)] = {p, color, {(p.x - d.x) / d.w, (p.y - d.y) / d.h}};
    }
    std::array<SDL_Vertex, 7> vertices_{};
    std::array<int, 15> indices_{};
    int count_ = 0;
    int indexCount_ = 0;
};

SDL_Color ToSdl(Color c) { return {ColorChannel(c.r), ColorChannel(c.g), ColorChannel(c.b), ColorChannel(c.a)}; }

// The share of `d` (and of the source rectangle) a horizontal or vertical fill keeps:
// horizontal fills grow from the left, vertical ones from the bottom.
void CutFill(FillMethod method, float fill, SDL_FRect& d, SDL_Rect* source) {
    if (method == FillMethod::Horizontal) {
        d.w *= fill;
        if (source != nullptr) source->w = static_cast<int>(std::lround(static_cast<float>(source->w) * fill));
    } else if (method == FillMethod::Vertical) {
        // The top edge has to move while d.h is still the full height. With y 100, h 200 and fill
        // 0.25 the strip becomes y 250, h 50; a source 80 high keeps its 20 rows from row 60 on.
        d.y += d.h * (1 - fill);
        d.h *= fill;
        if (source != nullptr) {
            const int kept = static_cast<int>(std::lround(static_cast<float>(source->h) * fill));
            source->y += source->h - kept;
            source->h = kept;
        }
    }
}

}  // namespace

SDL_FRect SdlRenderer::CanvasToScreenRect(const Rect& r) const {
    const ScreenBox b = CanvasRectOnScreen(*mapping_, r);
    return {b.x, b.y, b.w, b.h};
}

void SdlRenderer::DrawImage(const Image& image, const UiFrame& frame) {
    const Rect rect = frame.canvasRect();
    SDL_FRect d = CanvasToScreenRect(rect);
    if (d.w < 0.5f || d.h < 0.5f || image.color.a <= 0 || OffScreen(d, box_)) return;
    const float fill = image.type == ImageType::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1;
    if (fill <= 0) return;
    const bool radial = fill < 1 && image.fillMethod == FillMethod::Radial360;

    if (image.sprite.empty()) {  // a plain coloured panel
        const SDL_Color c = ToSdl(image.color);
        if (radial) {
            RadialFan(ToDrawable(d), fill, c).Draw(renderer_, nullptr);
            return;
        }
        CutFill(image.fillMethod, fill, d, nullptr);
        const SDL_FRect drawn = ToDrawable(d);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &drawn);
        return;
    }

    // Asked for at the size of the full box, before any cut, so an animated fill amount goes on
    // using the same raster.
    const SpriteRaster* raster = sprites_.Get(image.sprite, RoundedSize(d.w, d.h), image.color, frame_);
    if (raster == nullptr) return;
    if (image.preserveAspect) {
        const float aspect = static_cast<float>(raster->size.width) / static_cast<float>(raster->size.height);
        // Fits the picture's shape into the box and centres it: a square raster in a 200 x 100 box
        // is drawn 100 x 100, moved 50 to the right.
        const float w = std::min(d.w, d.h * aspect), h = std::min(d.h, d.w / aspect);
        d = {d.x + (d.w - w) / 2, d.y + (d.h - h) / 2, w, h};
    }
    if (radial) {
        // The fan's vertex colours modulate instead of the texture's.
        Tint(raster->texture, image.color, true, false);
        // White vertices when the tint is already in the pixels, or it would be applied twice.
        RadialFan(ToDrawable(d), fill, ToSdl(raster->tinted ? Color{1, 1, 1, 1} : image.color)).Draw(renderer_, raster->texture);
        return;
    }
    SDL_Rect source{0, 0, raster->size.width, raster->size.height};
    const SDL_FRect whole = d;
    CutFill(image.fillMethod, fill, d, &source);
    const auto* ui = image.gameObject()->GetComponent<UiRect>();
    const Vec2 pivot = ui != nullptr ? ui->pivot : Vec2{0.5f, 0.5f};
    const int flip = (rect.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (rect.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    Tint(raster->texture, image.color, raster->tinted, raster->opaque);
    // The pivot belongs to the uncut box but is passed relative to the part drawn, so it can lie
    // outside it: box y 100, h 200, pivot 0.5 and a strip starting at 250 give -50. Pivot y counts
    // from the bottom, hence 1 - pivot.y.
    DrawTexture(raster->texture, &source, d, -image.transform()->rotationZ(),
                {whole.x + pivot.x * whole.w - d.x, whole.y + (1 - pivot.y) * whole.h - d.y},
                static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawText(const Text& text, const UiFrame& frame) {
    const SDL_FRect d = CanvasToScreenRect(frame.canvasRect());
    const float px = static_cast<float>(text.fontSize) * std::abs(frame.scale.y) * pixelsPerCanvas_;
    TextTexture tex;
    // The component's address identifies the text in the cache, so each Text has one entry there
    // whose words may change.
    const TextRequest request{&text,          text.text, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(d.w)),
                              text.alignment, text.color};
    if (!texts_.Get(request, frame_, tex)) return;
    const SDL_FRect placed = Align(text.alignment, d, tex.width, tex.height);
    // Tested on the placed text rather than its box, because the text may be larger than the box
    // or sit in one part of it.
    if (OffScreen(placed, box_)) return;
    Tint(tex.texture, text.color, tex.tinted, tex.opaque);
    DrawTexture(tex.texture, nullptr, placed, 0, {}, SDL_FLIP_NONE);
}

}  // namespace tabby
