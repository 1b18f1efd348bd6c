#pragma once
// Draws the runtime's scene with an SDL renderer, in the order SceneWalk gives, into the
// letterboxed portrait screen; the bars stay dark. Also the screen capture.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/screen_mapping.h"
#include "host/ui_rect.h"
#include "platform/draw/scene_walk.h"
#include "platform/draw/letterbox.h"
#include "platform/sdl/scratch_copy.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

namespace tabby {

class Canvas;
class Component;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class WorldText;

struct RenderAssets {
    std::string artDir;        // SVG sprites
    std::string manifestPath;  // the art manifest; missing: sprites are looked up by file name
    FontFiles fonts;
    std::string rasterCacheDir;  // big rasters kept between runs; empty: none
    std::vector<std::string> softSprites;  // drawn from smaller rasters (SpriteCache)
};

// Where the game's files are found from a folder laid out like the repository's assets/.
RenderAssets AssetsIn(const std::string& assetsDir);

class SdlRenderer : public Renderer, private DrawTarget {
public:
    SdlRenderer(SDL_Renderer* renderer, const RenderAssets& assets, DebugLog& log);

    void SetLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    void Render(const Runtime& runtime) override;
    Result<void> CaptureScreenshot(const std::string& path) override;
    // The whole drawable area as RGBA rows, top to bottom.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    SpriteCache& sprites() { return sprites_; }
    const RasterDiskCache* diskCache() const { return disk_.get(); }
    TextCache& texts() { return texts_; }

private:
    void DrawSprite(const SpriteRenderer& sprite) override;
    void DrawWorldText(const WorldText& text) override;
    void DrawImage(const Image& image, const UiFrame& frame) override;
    void DrawText(const Text& text, const UiFrame& frame) override;
    SDL_FRect CanvasToScreenRect(const Rect& canvasRect) const;
    // Fills the drawable area around the game screen with the bars' colour.
    void FillBars(const SDL_Rect& screen);
    // The game screen in drawable pixels, and a screen rectangle moved there.
    SDL_Rect ScreenRect() const;
    SDL_FRect ToDrawable(const SDL_FRect& screen) const;
    // Draws at a rectangle in screen pixels, turned by `angle` degrees clockwise about `pivot`
    // (relative to the rectangle).
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& screen, float angle,
                     SDL_FPoint pivot, SDL_RendererFlip flip);

    SDL_Renderer* renderer_;
    DebugLog& log_;
    std::unique_ptr<RasterDiskCache> disk_;
    ScratchCopier copier_;
    SpriteCache sprites_;
    TextCache texts_;
    Letterbox box_{{1080, 1920}, {1080, 1920}};
    std::optional<ScreenMapping> mapping_;
    float pixelsPerUnit_ = 0;    // world units on screen
    float pixelsPerCanvas_ = 0;  // canvas units on screen
    std::int64_t frame_ = 0;
    SceneWalk walk_;
    std::vector<std::uint8_t> capture_;
};

}  // namespace tabby
