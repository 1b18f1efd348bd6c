#include "platform/sdl/sdl_renderer.h"

#include <cmath>
#include <filesystem>

#include "host/camera.h"
#include "host/game_object.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "host/ui_rect.h"
#include "platform/draw/placement.h"
#include "platform/sdl/draw_helpers.h"
#include "platform/sdl/opaque_core.h"
#include "platform/sdl/png_file.h"

namespace tabby {
namespace {

constexpr SDL_Color kBars{28, 22, 20, 255};  // around the portrait screen

SpriteManifest ManifestOrEmpty(const RenderAssets& assets, DebugLog& log) {
    if (assets.manifestPath.empty()) return {};
    auto manifest = LoadSpriteManifest(assets.manifestPath);
    if (!manifest) {
        log.LogError(manifest.error());
        return {};
    }
    return std::move(manifest).value();
}

}  // namespace

RenderAssets AssetsIn(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    const fs::path root(assetsDir);
    RenderAssets a;
    a.artDir = (root / "art").string();
    if (fs::exists(root / "art" / "manifest.json")) a.manifestPath = (root / "art" / "manifest.json").string();
    a.fonts.primary = (root / "fonts" / "Quicksand-Bold.ttf").string();
    a.fonts.fallback = (root / "fonts" / "DejaVuSans-Bold.ttf").string();
    a.softSprites = {"background"};  // a gradient, glows and faint paw prints
    return a;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const RenderAssets& assets, DebugLog& log)
    : renderer_(renderer),
      log_(log),
      disk_(assets.rasterCacheDir.empty() ? nullptr : std::make_unique<RasterDiskCache>(assets.rasterCacheDir, log)),
      copier_(renderer),
      sprites_(renderer, ManifestOrEmpty(assets, log), assets.artDir, log, disk_.get(), assets.softSprites),
      texts_(renderer, assets.fonts, log) {}

void SdlRenderer::Render(const Runtime& runtime) {
    ++frame_;
    // The game screen is placed by offsetting every draw, not with a renderer viewport: SDL
    // would re-normalise touch coordinates to the viewport, and they are read over the window.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect screen = ScreenRect();
    FillBars(screen);
    SDL_RenderSetClipRect(renderer_, &screen);

    mapping_.emplace(runtime.mapping());
    pixelsPerCanvas_ = box_.height / kCanvasHeight;
    const Camera* camera = runtime.mainCamera();
    const Color bg = camera != nullptr ? camera->background : Color{0, 0, 0, 1};
    // Opaque (set by FillBars): with the blending a panel left set in the last frame, this fill
    // would cost a full-screen blend.
    SDL_SetRenderDrawColor(renderer_, ColorChannel(bg.r), ColorChannel(bg.g), ColorChannel(bg.b), 255);
    SDL_RenderFillRect(renderer_, &screen);

    if (camera != nullptr) pixelsPerUnit_ = box_.height / (2 * camera->orthographicSize);
    walk_.Walk(runtime, *this);

    sprites_.Sweep(frame_);
    texts_.Sweep(frame_);
}

void SdlRenderer::FillBars(const SDL_Rect& screen) {
    // Only the bars: the screen itself is filled next, and a full-window clear under it would
    // cost a second pass over every pixel.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const int right = screen.x + screen.w;
    const int bottom = screen.y + screen.h;
    const SDL_Rect bars[] = {{0, 0, screen.x, height},
                             {right, 0, width - right, height},
                             {screen.x, 0, screen.w, screen.y},
                             {screen.x, bottom, screen.w, height - bottom}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
}

SDL_Rect SdlRenderer::ScreenRect() const {
    return {static_cast<int>(box_.x), static_cast<int>(box_.y), static_cast<int>(box_.width), static_cast<int>(box_.height)};
}

SDL_FRect SdlRenderer::ToDrawable(const SDL_FRect& screen) const {
    return {screen.x + box_.x, screen.y + box_.y, screen.w, screen.h};
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& screen, float angle,
                              SDL_FPoint pivot, SDL_RendererFlip flip) {
    SDL_FRect dest = ToDrawable(screen);
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        // A raster made for this size goes onto whole pixels. The software renderer cuts a
        // float rectangle's size down to whole pixels, and a copy one pixel smaller than its
        // raster would be a scaled blit, blurred and several times slower.
        int w = 0, h = 0;
        if (source != nullptr) {
            w = source->w, h = source->h;
        } else {
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        }
        if (std::lround(dest.w) == w && std::lround(dest.h) == h) {
            dest = {std::round(dest.x), std::round(dest.y), static_cast<float>(w), static_cast<float>(h)};
        }
        copier_.Copy(texture, source, dest);
    } else {
        copier_.CopyTurned(texture, source, dest, angle, pivot, flip);
    }
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sprite) {
    const std::optional<SpritePlacement> spot = PlaceSprite(sprite, *mapping_, pixelsPerUnit_, sprites_.Pivot(sprite.sprite));
    if (!spot) return;
    const SDL_FRect dest{spot->box.x, spot->box.y, spot->box.w, spot->box.h};
    if (OffScreen(dest, box_)) return;
    const float angle = spot->angle, w = dest.w, h = dest.h;
    const bool flipX = spot->flipX, flipY = spot->flipY;
    const SDL_FPoint centre{spot->centre.x, spot->centre.y};
    if (const std::optional<Orientation> turned = QuarterTurns(angle, flipX, flipY)) {
        // Drawn from a raster turned once, as a plain copy.
        const SpriteRaster* raster = sprites_.Get(sprite.sprite, RoundedSize(w, h), sprite.color, frame_, *turned);
        if (raster == nullptr) return;
        Tint(raster->texture, sprite.color, raster->tinted, raster->opaque);
        const SDL_FRect placed = TurnedRect(dest, centre, turned->quarterTurns);
        // A raster drawn at its own size and fully opaque has its middle copied plainly.
        if (raster->core != nullptr && ColorChannel(sprite.color.a) == 255 &&
            RoundedSize(placed.w, placed.h) == raster->size) {
            Tint(raster->core, sprite.color, raster->tinted, true);
            const SDL_FRect at = ToDrawable(placed);
            CopyInParts(renderer_, raster->texture, raster->core, raster->coreRect, raster->size,
                        {std::round(at.x), std::round(at.y), at.w, at.h});
            return;
        }
        DrawTexture(raster->texture, nullptr, placed, 0, {}, SDL_FLIP_NONE);
        return;
    }
    const SpriteRaster* raster = sprites_.Get(sprite.sprite, RoundedSize(w, h), sprite.color, frame_);
    if (raster == nullptr) return;
    Tint(raster->texture, sprite.color, raster->tinted, raster->opaque);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    DrawTexture(raster->texture, nullptr, dest, angle, centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawWorldText(const WorldText& text) {
    const Transform* t = text.transform();
    // fontSize is the line height here, in world units.
    const float px = std::abs(text.fontSize * t->lossyScale().y) * pixelsPerUnit_ / texts_.lineHeightPerEm();
    TextTexture tex;
    if (!texts_.Get({&text, text.text, static_cast<int>(std::lround(px)), 0, text.alignment, text.color}, frame_, tex)) {
        return;
    }
    const Vec2 at = mapping_->WorldToScreen(t->position().xy());
    // The anchor point is the text's corner, edge middle or centre that the alignment names.
    const SDL_FRect placed = Align(text.alignment, {at.x, at.y, 0, 0}, tex.width, tex.height);
    if (OffScreen(placed, box_)) return;
    Tint(tex.texture, text.color, tex.tinted, tex.opaque);
    DrawTexture(tex.texture, nullptr, placed, -t->rotationZ(), {at.x - placed.x, at.y - placed.y}, SDL_FLIP_NONE);
}

bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    const SDL_Rect screen = ScreenRect();
    width = screen.w;
    height = screen.h;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return SDL_RenderReadPixels(renderer_, &screen, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

Result<void> SdlRenderer::CaptureScreenshot(const std::string& path) {
    int w = 0, h = 0;
    if (!ReadPixels(capture_, w, h)) return Error{std::string("cannot read the frame back: ") + SDL_GetError()};
    return WritePng(path, w, h, capture_.data());
}

}  // namespace tabby
