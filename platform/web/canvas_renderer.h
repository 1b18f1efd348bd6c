#pragma once
// Draws the runtime's scene onto the page's canvas with the browser's 2D context, in the order
// SceneWalk gives. Geometry is worked out here, in game-screen pixels; the page rasterises the
// SVG art at the size asked for, tints it and caches the result (tabby_library.js).

#include <map>
#include <optional>
#include <string>

#include "host/renderer.h"
#include "host/screen_mapping.h"
#include "platform/draw/letterbox.h"
#include "platform/draw/scene_walk.h"
#include "platform/draw/sprite_manifest.h"

namespace tabby {

class DebugLog;

class CanvasRenderer : public Renderer, private DrawTarget {
public:
    // `manifestPath` names the art manifest in the bundle's files; art URLs are relative to
    // the page ("art/" + the manifest's file name).
    CanvasRenderer(const std::string& manifestPath, DebugLog& log);

    void SetLetterbox(const Letterbox& box) { box_ = box; }
    void Render(const Runtime& runtime) override;
    Result<void> CaptureScreenshot(const std::string& path) override;

private:
    void DrawSprite(const SpriteRenderer& sprite) override;
    void DrawWorldText(const WorldText& text) override;
    void DrawImage(const Image& image, const UiFrame& frame) override;
    void DrawText(const Text& text, const UiFrame& frame) override;
    // The page's id for a sprite, registered on first use; -1 for a sprite the art lacks.
    int SpriteId(const std::string& name);
    Vec2 Pivot(const std::string& name) const;

    DebugLog& log_;
    std::string artFolder_;  // the manifest's folder, ending in "/"
    SpriteManifest manifest_;
    std::map<std::string, int, std::less<>> ids_;
    Letterbox box_{{1080, 1920}, {1080, 1920}};
    std::optional<ScreenMapping> mapping_;
    float pixelsPerUnit_ = 0;
    float pixelsPerCanvas_ = 0;
    SceneWalk walk_;
};

}  // namespace tabby
