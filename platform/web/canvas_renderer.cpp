/*
 * Turns the scene into draw calls on the page's canvas. Render sets the mapping and pixel scales
 * for the frame, then the walk calls back into the Draw functions, which read them and so must not
 * run before it. Each works out its place in screen pixels and passes plain numbers to the page,
 * which knows a sprite by the integer id that SpriteId hands out.
 */
#include "platform/web/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/camera.h"
#include "host/debug_log.h"
#include "host/game_object.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"
#include "platform/draw/placement.h"
#include "platform/web/browser.h"

namespace tabby {
namespace {

// The same line height per em as the desktop's font renderer gives Quicksand Bold.
constexpr float kLineHeightPerEm = 1.25f;

}  // namespace

CanvasRenderer::CanvasRenderer(const std::string& manifestPath, DebugLog& log)
    : log_(log), artFolder_(std::filesystem::path(manifestPath).parent_path().string() + "/") {
    auto manifest = LoadSpriteManifest(manifestPath);
    if (manifest) {
        manifest_ = std::move(manifest).value();
    } else {
        // The manifest stays empty then: named sprites are warned about and skipped, while plain
        // panels and text still draw.
        log_.LogError(manifest.error());
    }
}

int CanvasRenderer::SpriteId(const std::string& name) {
    // Missing sprites are remembered too, as -1, so each is warned about once and not every frame.
    if (const auto found = ids_.find(name); found != ids_.end()) return found->second;
    const auto info = manifest_.find(name);
    int id = -1;
    if (info == manifest_.end()) {
        log_.LogWarning("No art for the sprite \"" + name + "\"");
    } else {
        // Missing names count in the size as well, so ids are unique but can have gaps: a found, a
        // missing and a found name get 0, -1 and 2.
        id = static_cast<int>(ids_.size());
        // The manifest names files under its own folder; the page has them under art/.
        const std::string& file = info->second.file;
        const std::string url = "art/" + (file.rfind(artFolder_, 0) == 0 ? file.substr(artFolder_.size()) : file);
        tabby_register_sprite(id, url.data(), static_cast<int>(url.size()));
    }
    ids_.emplace(name, id);
    return id;
}

Vec2 CanvasRenderer::Pivot(const std::string& name) const {
    const auto info = manifest_.find(name);
    return info == manifest_.end() ? Vec2{0.5f, 0.5f} : info->second.pivot;
}

void CanvasRenderer::Render(const Runtime& runtime) {
    mapping_.emplace(runtime.mapping());
    pixelsPerCanvas_ = box_.height / kCanvasHeight;
    const Camera* camera = runtime.mainCamera();
    const Color bg = camera != nullptr ? camera->background : Color{0, 0, 0, 1};
    // orthographicSize is half the view's height in world units: a box 1920 high and a size of 5
    // give 192 pixels per unit.
    if (camera != nullptr) pixelsPerUnit_ = box_.height / (2 * camera->orthographicSize);
    tabby_begin_frame(box_.x, box_.y, box_.width, box_.height, bg.r, bg.g, bg.b);
    walk_.Walk(runtime, *this);
    tabby_end_frame();
}

Result<void> CanvasRenderer::CaptureScreenshot(const std::string&) {
    return Error{"the web build takes screenshots through the browser"};
}

void CanvasRenderer::DrawSprite(const SpriteRenderer& sprite) {
    const int id = SpriteId(sprite.sprite);
    if (id < 0) return;
    const std::optional<SpritePlacement> p = PlaceSprite(sprite, *mapping_, pixelsPerUnit_, Pivot(sprite.sprite));
    if (!p) return;
    const Color c = sprite.color;
    // Flip bit 1 mirrors x and bit 2 mirrors y, so 3 is both. The closing 0, 1, 0 are the fill
    // method, fill and aspect flag of DrawImage: a world sprite is drawn whole.
    tabby_draw_sprite(id, p->box.x, p->box.y, p->box.w, p->box.h, p->angle, p->centre.x, p->centre.y,
                      (p->flipX ? 1 : 0) | (p->flipY ? 2 : 0), c.r, c.g, c.b, c.a, 0, 1, 0);
}

// At 192 pixels per unit, a fontSize of 0.5 at scale 1 is a line of 96 pixels, so the em passed on
// is 96 / 1.25 = 76.8.
void CanvasRenderer::DrawWorldText(const WorldText& text) {
    const Transform* t = text.transform();
    // fontSize is the line height here, in world units.
    const float px = std::abs(text.fontSize * t->lossyScale().y) * pixelsPerUnit_ / kLineHeightPerEm;
    const Vec2 at = mapping_->WorldToScreen(t->position().xy());
    const Color c = text.color;
    tabby_draw_text(text.text.data(), static_cast<int>(text.text.size()), at.x, at.y, 0, 0, px,
                    static_cast<int>(text.alignment), 0, -t->rotationZ(), c.r, c.g, c.b, c.a);
}

void CanvasRenderer::DrawImage(const Image& image, const UiFrame& frame) {
    const Rect rect = frame.canvasRect();
    const auto [x, y, w, h] = CanvasRectOnScreen(*mapping_, rect);
    if (w < 0.5f || h < 0.5f || image.color.a <= 0) return;
    const float fill = image.type == ImageType::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1;
    if (fill <= 0) return;
    const Color c = image.color;
    const int method = static_cast<int>(image.fillMethod);
    if (image.sprite.empty()) {  // a plain coloured panel
        tabby_fill_rect(x, y, w, h, c.r, c.g, c.b, c.a, method, fill);
        return;
    }
    const int id = SpriteId(image.sprite);
    if (id < 0) return;
    const auto* ui = image.gameObject()->GetComponent<UiRect>();
    const Vec2 pivot = ui != nullptr ? ui->pivot : Vec2{0.5f, 0.5f};
    // w and h are positive by now, so mirroring has to be read from the signs of the canvas rect.
    const int flip = (rect.size.x < 0 ? 1 : 0) | (rect.size.y < 0 ? 2 : 0);
    // The pivot counts up from the bottom but the page counts down from the top: pivot.y 0.25 with
    // h 200 lies 150 down.
    tabby_draw_sprite(id, x, y, w, h, -image.transform()->rotationZ(), pivot.x * w, (1 - pivot.y) * h, flip, c.r, c.g,
                      c.b, c.a, method, fill, image.preserveAspect ? 1 : 0);
}

void CanvasRenderer::DrawText(const Text& text, const UiFrame& frame) {
    const auto [x, y, w, h] = CanvasRectOnScreen(*mapping_, frame.canvasRect());
    // fontSize is the em itself here, so it is not divided by kLineHeightPerEm as world text is.
    const float px = static_cast<float>(text.fontSize) * std::abs(frame.scale.y) * pixelsPerCanvas_;
    const Color c = text.color;
    tabby_draw_text(text.text.data(), static_cast<int>(text.text.size()), x, y, w, h, px,
                    static_cast<int>(text.alignment), w, 0, c.r, c.g, c.b, c.a);
}

}  // namespace tabby
