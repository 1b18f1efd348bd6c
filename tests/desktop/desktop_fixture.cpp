/*
 * Builds a throwaway assets folder, runs the headless platform on it and probes the pixels it
 * draws. The order matters: SetUp lays out folders and fonts, the test writes its art,
 * StartPlatform loads from that folder, and the Add helpers fill the scene. Frames then draws, and
 * Capture copies the picture into pixels_. The pixel probes read only that copy, so anything drawn
 * later stays unseen until the next Capture.
 */
#include "tests/desktop/desktop_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>

#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui_rect.h"

namespace tabby::test {

// Compares each channel on its own and ignores alpha. The limit is inclusive: 249 matches 255, 248
// does not.
bool Near(Rgba got, Rgba want) {
    constexpr int tolerance = 6;
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgba c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

void DesktopTest::SetUp() {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("tabby-desktop-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_ / "art");
    std::filesystem::create_directories(dir_ / "sound");
    // The game's fonts, from the repository or else from the system packages.
    const std::filesystem::path repo = TABBY_SOURCE_DIR;
    std::filesystem::create_directories(dir_ / "fonts");
    for (const auto& [file, fallback] :
         {std::pair{"Quicksand-Bold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
          std::pair{"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}) {
        const auto shipped = repo / "assets" / "fonts" / file;
        // This overload throws when the source is absent, so a machine with neither copy of a font
        // fails in SetUp rather than later in drawing.
        std::filesystem::copy_file(std::filesystem::exists(shipped) ? shipped : std::filesystem::path(fallback),
                                   dir_ / "fonts" / file);
    }
}

void DesktopTest::TearDown() {
    // The platform goes first, while the runtime it was created with and its assets folder still
    // exist.
    platform_.reset();
    std::error_code ec;
    // With an error code the removal does not throw, so a failed cleanup does not fail the test.
    std::filesystem::remove_all(dir_, ec);
}

void DesktopTest::WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // platform starts.
    std::ofstream(dir_ / relative) << text;
}

void DesktopTest::WriteSolidSprite(const std::string& name, int viewWidth, int viewHeight) {
    const std::string w = std::to_string(viewWidth), h = std::to_string(viewHeight);
    WriteFile("art/" + name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h +
                                          "\"><rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
                                          "\" fill=\"#ffffff\"/></svg>");
}

void DesktopTest::StartPlatform(int width, int height) {
    SdlPlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.assetsDir = dir_.string();
    auto created = SdlPlatform::Create(runtime_, options);
    ASSERT_TRUE(created.ok()) << created.error();
    platform_ = std::move(created).value();
}

GameObject* DesktopTest::AddCamera(float orthographicSize, Color background) {
    GameObject* o = runtime_.CreateObject("Main Camera");
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    camera->background = background;
    return o;
}

GameObject* DesktopTest::AddSprite(const std::string& sprite, Vec3 position, Color color, int order) {
    GameObject* o = runtime_.CreateObject(sprite);
    o->transform()->SetPosition(position);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = sprite;
    s->color = color;
    s->sortingOrder = order;
    return o;
}

GameObject* DesktopTest::AddCanvas(int sortingOrder) {
    GameObject* o = runtime_.CreateObject("Canvas");
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

GameObject* DesktopTest::AddUiElement(GameObject* canvas, Vec2 center, Vec2 size) {
    GameObject* o = runtime_.CreateObject("Element", canvas->transform());
    auto* rect = o->AddComponent<UiRect>();
    // The rect carries only the size; the place comes from the local position under the canvas,
    // set next.
    rect->SetFixed({0, 0}, size);
    o->transform()->SetLocalPosition({center.x, center.y, 0});
    return o;
}

void DesktopTest::Frames(int count) {
    // Game time moves by fixed steps whatever the real speed: 60 frames are one second.
    for (int i = 0; i < count; ++i) platform_->RunFrame(1.0 / 60);
}

void DesktopTest::Capture() {
    ASSERT_TRUE(platform_->renderer().ReadPixels(pixels_, pixelsWidth_, pixelsHeight_)) << SDL_GetError();
}

Rgba DesktopTest::PixelAt(Vec2 screen) const {
    // Floor, not a plain cast, keeps points just off the edge outside: -0.5 becomes -1 and is
    // rejected, where a cast would give 0.
    const int x = static_cast<int>(std::floor(screen.x)), y = static_cast<int>(std::floor(screen.y));
    // Minus one is a value no byte of the picture can hold. Before the first Capture both sizes
    // are 0, so every point lands here.
    if (x < 0 || y < 0 || x >= pixelsWidth_ || y >= pixelsHeight_) return {-1, -1, -1, -1};
    // Rows run one after another at four bytes a pixel: in a picture 270 wide, pixel (10, 2)
    // starts at (2 * 270 + 10) * 4 = 2200.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixelsWidth_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

// The mapping is the one in force at this call, not at the capture, so probe before changing the
// view.
Rgba DesktopTest::PixelAtWorld(Vec2 world) const { return PixelAt(runtime_.mapping().WorldToScreen(world)); }
Rgba DesktopTest::PixelAtCanvas(Vec2 canvas) const { return PixelAt(runtime_.mapping().CanvasToScreen(canvas)); }

int DesktopTest::BrightPixels(float x0, float y0, float x1, float y1, int threshold) const {
    int count = 0;
    // The box is clipped to the picture and leaves out its far edges: x from 10 to 20 covers
    // columns 10 to 19. An empty or reversed box counts 0.
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(pixelsHeight_, static_cast<int>(y1)); ++y) {
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(pixelsWidth_, static_cast<int>(x1)); ++x) {
            const Rgba p = PixelAt({static_cast<float>(x), static_cast<float>(y)});
            // Taking the strongest channel lets pure red count as bright as white; a value equal
            // to the threshold does not count.
            if (std::max({p.r, p.g, p.b}) > threshold) ++count;
        }
    }
    return count;
}

}  // namespace tabby::test
