// What the renderer draws, read back from the software renderer: places, colours, order.

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "tests/desktop/desktop_fixture.h"

namespace tabby::test {
namespace {

// Draws small scenes with the software renderer and compares single pixels, or counts of lit ones,
// with what the scene should show. A test writes its art, starts the platform, adds a camera or
// canvas with objects, runs frames and calls Capture; the pixel probes then read that capture, so
// a changed scene needs new frames and a new Capture first. The screen is 270 x 480 pixels for a
// canvas of 1080 x 1920, so four canvas units make a pixel. Other tests read the log, a PNG file
// or the renderer's raster counters.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

class RenderTest : public DesktopTest {};

struct CameraCase {
    // Half the height of the view in world units: at 5, the 480 pixel screen shows 10 units, 48
    // pixels each.
    float size;
    Vec2 camera;
    Vec2 sprite;
};

class SpritePlacement : public DesktopTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(SpritePlacement, SpriteCoversItsWorldBoxThroughTheCamera) {
    const CameraCase c = GetParam();
    WriteSolidSprite("square");
    StartPlatform();
    GameObject* camera = AddCamera(c.size);
    camera->transform()->SetPosition({c.camera.x, c.camera.y, -10});
    AddSprite("square", {c.sprite.x, c.sprite.y, 0}, {1, 0.5f, 0, 1});
    Frames(1);
    Capture();
    const Rgba orange{255, 128, 0, 255};
    EXPECT_PRED2(Near, PixelAtWorld(c.sprite), orange);
    // Inside the 1 x 1 box near each edge, and just outside it.
    for (Vec2 d : {Vec2{0.4f, 0}, Vec2{-0.4f, 0}, Vec2{0, 0.4f}, Vec2{0, -0.4f}}) {
        EXPECT_PRED2(Near, PixelAtWorld(c.sprite + d), orange) << "inside at " << d.x << ", " << d.y;
        // The box ends 0.5 from its centre. The inner probe is at 0.4 and this one at 0.4 * 1.6 =
        // 0.64, a few pixels beyond the edge even at size 6.8, where a unit is about 35 pixels.
        EXPECT_PRED2(Near, PixelAtWorld(c.sprite + d * 1.6f), kBlack) << "outside at " << d.x << ", " << d.y;
    }
}

// The outside probes must stay on the screen. At size 5 the view reaches about 2.8 units to each
// side, and the sprite at x 2 is probed up to 2.64.
INSTANTIATE_TEST_SUITE_P(Cameras, SpritePlacement,
                         ::testing::Values(CameraCase{5, {0, 0}, {2, 3}}, CameraCase{6, {1, -1}, {-1, 2}},
                                           CameraCase{6.8f, {0, 0}, {0, -4}}));

TEST_F(RenderTest, TintAndOpacityModulateTheSprite) {
    WriteSolidSprite("square");
    StartPlatform();
    AddCamera(5, {0, 0, 0, 1});
    struct Case {
        Vec3 at;
        Color color;
        Rgba want;
    };
    // The wanted values are tint times opacity times 255 over black: 0.2 gives 51, white at half
    // opacity 128, red at a quarter 64. Two units between 1-unit sprites keep them from blending.
    const Case cases[] = {
        {{-2, 0, 0}, {0.2f, 0.4f, 0.8f, 1}, {51, 102, 204, 255}},
        {{0, 0, 0}, {1, 1, 1, 0.5f}, {128, 128, 128, 255}},
        {{2, 0, 0}, {1, 0, 0, 0.25f}, {64, 0, 0, 255}},
    };
    for (const Case& c : cases) AddSprite("square", c.at, c.color);
    // The first frame modulates a shared raster; once steady, the tints are baked into rasters.
    for (const int frames : {1, 5}) {
        // The second round adds five frames to the first one, more than the three in a row for
        // which a tint must hold to settle.
        Frames(frames);
        Capture();
        for (const Case& c : cases) {
            EXPECT_PRED2(Near, PixelAtWorld(c.at.xy()), c.want) << "sprite at x " << c.at.x << " after " << frames;
        }
    }
}

TEST_F(RenderTest, HigherSortingOrderDrawsOnTopAndTiesFollowSceneOrder) {
    WriteSolidSprite("square");
    StartPlatform();
    AddCamera(5);
    auto* blue = AddSprite("square", {0, 0, 0}, {0, 0, 1, 1}, 1)->GetComponent<SpriteRenderer>();
    // Blue covers x -0.5 to 0.5 and red 0 to 1, so 0.25 lies in the overlap and 0.85 on red alone.
    // Red is made later, so scene order alone would put it on top and fail the first check.
    auto* red = AddSprite("square", {0.5f, 0, 0}, {1, 0, 0, 1}, 0)->GetComponent<SpriteRenderer>();
    Frames(1);
    Capture();
    EXPECT_PRED2(Near, PixelAtWorld({0.25f, 0}), kBlue) << "blue has the higher order";
    EXPECT_PRED2(Near, PixelAtWorld({0.85f, 0}), kRed) << "the part of red nothing covers";

    red->sortingOrder = 2;
    Frames(1);
    Capture();
    EXPECT_PRED2(Near, PixelAtWorld({0.25f, 0}), kRed);

    red->sortingOrder = 1;  // a tie: the later object in the scene is drawn last
    Frames(1);
    Capture();
    EXPECT_PRED2(Near, PixelAtWorld({0.25f, 0}), kRed);
    (void)blue;
}

TEST_F(RenderTest, CanvasesDrawOverTheWorldInTheirSortingOrder) {
    WriteSolidSprite("square");
    StartPlatform();
    AddCamera(5);
    // Order 1000 is far above both canvases, which shows that sorting orders are not compared
    // between the world and a canvas. Scaled by 3, the sprite is 144 pixels wide and lies behind
    // both probes.
    AddSprite("square", {0, 0, 0}, {1, 1, 1, 1}, 1000)->transform()->SetLocalScale({3, 3, 1});
    GameObject* high = AddCanvas(1);
    GameObject* low = AddCanvas(0);  // made later but ordered below
    AddUiElement(high, {540, 960}, {200, 200})->AddComponent<Image>()->color = {0, 1, 0, 1};
    AddUiElement(low, {540, 960}, {400, 400})->AddComponent<Image>()->color = {0, 0, 1, 1};
    Frames(1);
    Capture();
    EXPECT_PRED2(Near, PixelAtCanvas({540, 960}), kGreen) << "the higher canvas over the lower one and the sprite";
    // 150 units from the centre is past the green square's half width of 100 and within the blue
    // one's 200.
    EXPECT_PRED2(Near, PixelAtCanvas({540 + 150, 960}), kBlue) << "the lower canvas over the sprite";
}

TEST_F(RenderTest, UiChildrenDrawOverTheirParents) {
    StartPlatform();
    GameObject* canvas = AddCanvas();
    GameObject* panel = AddUiElement(canvas, {540, 960}, {600, 600});
    panel->AddComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* child = runtime_.CreateObject("Child", panel->transform());
    child->AddComponent<UiRect>()->SetFixed({0.5f, 0.5f}, {100, 100});
    child->AddComponent<Image>()->color = {0, 0, 1, 1};
    Frames(1);
    Capture();
    EXPECT_PRED2(Near, PixelAtCanvas({540, 960}), kBlue);
    // 200 units out is beyond the child's half width of 50 but inside the panel's 300.
    EXPECT_PRED2(Near, PixelAtCanvas({540 + 200, 960}), kRed);
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    // False leaves the image a plain coloured rectangle, so filling is tested with and without a
    // sprite.
    bool sprite;
    Vec2 filled;  // probes as fractions of the image, from its bottom left
    Vec2 empty;
};

class ImageFill : public DesktopTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, DrawsOnlyTheFilledShare) {
    const FillCase c = GetParam();
    WriteSolidSprite("panel");
    StartPlatform();
    GameObject* canvas = AddCanvas();
    const Vec2 center{540, 960}, size{800, 800};
    auto* image = AddUiElement(canvas, center, size)->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    if (c.sprite) image->sprite = "panel";
    image->type = ImageType::Filled;
    image->fillMethod = c.method;
    image->fillAmount = c.amount;
    Frames(1);
    Capture();
    // Turns a fraction of the image into canvas units: {0.15, 0.5} becomes 540 - 0.35 * 800 = 260
    // across and 960 up.
    const auto at = [&](Vec2 f) { return Vec2{center.x + (f.x - 0.5f) * size.x, center.y + (f.y - 0.5f) * size.y}; };
    EXPECT_PRED2(Near, PixelAtCanvas(at(c.filled)), kRed);
    EXPECT_PRED2(Near, PixelAtCanvas(at(c.empty)), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFill,
    ::testing::Values(FillCase{"HorizontalFromTheLeft", FillMethod::Horizontal, 0.25f, true, {0.15f, 0.5f}, {0.4f, 0.5f}},
                      FillCase{"HorizontalPlain", FillMethod::Horizontal, 0.6f, false, {0.5f, 0.5f}, {0.7f, 0.5f}},
                      FillCase{"VerticalFromTheBottom", FillMethod::Vertical, 0.25f, true, {0.5f, 0.15f}, {0.5f, 0.4f}},
                      FillCase{"RadialHalfIsTheRightHalf", FillMethod::Radial360, 0.5f, true, {0.75f, 0.5f}, {0.25f, 0.5f}},
                      FillCase{"RadialQuarterIsUpperRight", FillMethod::Radial360, 0.25f, false, {0.7f, 0.7f}, {0.7f, 0.3f}},
                      FillCase{"RadialPastTheBottomCorner", FillMethod::Radial360, 0.6f, true, {0.3f, 0.1f}, {0.2f, 0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, TextIsDrawnInsideItsRectInItsColour) {
    StartPlatform();
    GameObject* canvas = AddCanvas();
    auto* text = AddUiElement(canvas, {540, 960}, {800, 300})->AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 160;
    text->color = {1, 0.2f, 0.2f, 1};
    Frames(1);
    Capture();
    // The rect is 200 x 75 pixels around the screen's centre (135, 240).
    const int inside = BrightPixels(35, 202, 235, 278);
    EXPECT_GT(inside, 300) << "the word should be drawn";
    EXPECT_EQ(BrightPixels(0, 0, 270, 480) - inside, 0) << "nothing outside the rect";
    // Every lit pixel is reddish: the white glyphs took the text's colour.
    int reddish = 0, lit = 0;
    for (int y = 202; y < 278; ++y) {
        for (int x = 35; x < 235; ++x) {
            const Rgba p = PixelAt({static_cast<float>(x), static_cast<float>(y)});
            if (p.r > 128) {
                ++lit;
                // Soft glyph edges over black dim all three channels alike, so the ratio holds for
                // them as well as for solid pixels.
                reddish += p.g < p.r / 2 && p.b < p.r / 2;
            }
        }
    }
    EXPECT_EQ(reddish, lit);

    // A new colour: modulated at once, then baked; blue either way.
    text->color = {0.1f, 0.1f, 1, 1};
    for (const int frames : {1, 5}) {
        Frames(frames);
        Capture();
        int blue = 0, other = 0;
        for (int y = 202; y < 278; ++y) {
            for (int x = 35; x < 235; ++x) {
                const Rgba p = PixelAt({static_cast<float>(x), static_cast<float>(y)});
                // The conditional picks which counter to raise. A pixel still in the old red would
                // land in `other`, which has to stay 0.
                if (std::max({p.r, p.g, p.b}) > 128) (p.b > 2 * p.r && p.b > 2 * p.g ? blue : other)++;
            }
        }
        EXPECT_GT(blue, 300) << "after " << frames;
        EXPECT_EQ(other, 0) << "after " << frames;
    }
}

// Lit pixels of `text` rendered alone with one face at a pixel size.
int LitPixels(const std::string& face, const char* text, int pixels) {
    // Opens a single face directly, with no fallback, to give a reference count for that face.
    FontHandle font(TTF_OpenFont(face.c_str(), pixels));
    SurfaceHandle glyphs(TTF_RenderUTF8_Blended(font.get(), text, SDL_Color{255, 255, 255, 255}));
    SurfaceHandle argb(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    int lit = 0;
    for (int y = 0; y < argb->h; ++y) {
        // Rows are `pitch` bytes apart, which may be more than the width needs, so the row address
        // is worked out in bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        // Blended text has one colour throughout and puts the glyph's coverage in alpha, the top
        // byte of ARGB8888.
        for (int x = 0; x < argb->w; ++x) lit += (row[x] >> 24) > 128;
    }
    return lit;
}

TEST_F(RenderTest, ASymbolTheRoundedFaceLacksComesFromTheFallbackFace) {
    StartPlatform();
    auto* text = AddUiElement(AddCanvas(), {540, 960}, {600, 400})->AddComponent<Text>();
    text->text = "\xe2\x98\x85";  // a star
    text->fontSize = 160;           // 40 pixels on this screen
    Frames(1);
    Capture();
    const int drawn = BrightPixels(0, 0, kWidth, kHeight);
    const int fallback = LitPixels((dir_ / "fonts" / "DejaVuSans-Bold.ttf").string(), text->text.c_str(), 40);
    const int missing = LitPixels((dir_ / "fonts" / "Quicksand-Bold.ttf").string(), text->text.c_str(), 40);
    // Makes the next check meaningful: with the star lighting over twice the pixels of the empty
    // box, a count within a tenth of the star's cannot come from the box.
    ASSERT_GT(fallback, 2 * missing) << "a filled star against the empty box of a missing glyph";
    EXPECT_NEAR(drawn, fallback, fallback / 10);
}

TEST_F(RenderTest, TextAlignmentMovesTheWordsInsideTheRect) {
    StartPlatform();
    GameObject* canvas = AddCanvas();
    auto* text = AddUiElement(canvas, {540, 960}, {1000, 1000})->AddComponent<Text>();
    text->text = "Go!";
    text->fontSize = 120;
    // The rect spans 250 x 250 pixels: x 10..260, y 115..365 on screen.
    struct Case {
        TextAlignment alignment;
        // For MiddleCenter it is a box of the same 125 x 125 pixels around the centre rather than
        // a corner.
        float x0, y0, x1, y1;  // the quarter of the rect that must hold the words
    };
    for (const Case& c : {Case{TextAlignment::UpperLeft, 10, 115, 135, 240}, Case{TextAlignment::LowerRight, 135, 240, 260, 365},
                          Case{TextAlignment::MiddleCenter, 73, 178, 198, 303}}) {
        text->alignment = c.alignment;
        Frames(1);
        Capture();
        const int all = BrightPixels(0, 0, 270, 480);
        EXPECT_GT(all, 50);
        // Equal to the count for the whole screen, so no lit pixel lies outside the expected part.
        EXPECT_EQ(BrightPixels(c.x0, c.y0, c.x1, c.y1), all) << "alignment " << static_cast<int>(c.alignment);
    }
}

TEST_F(RenderTest, WorldTextIsAnchoredAtItsPosition) {
    StartPlatform();
    AddCamera(5);
    GameObject* o = runtime_.CreateObject("Label");
    o->transform()->SetPosition({-1, 1, 0});
    auto* label = o->AddComponent<WorldText>();
    label->text = "12";
    label->fontSize = 1;
    label->alignment = TextAlignment::UpperLeft;
    Frames(1);
    Capture();
    // At 48 pixels a unit this is (87, 192). Screen y grows downwards, so adding to it below moves
    // under the anchor.
    const Vec2 anchor = runtime_.mapping().WorldToScreen({-1, 1});
    const int all = BrightPixels(0, 0, 270, 480);
    EXPECT_GT(all, 50);
    EXPECT_EQ(BrightPixels(anchor.x, anchor.y, anchor.x + 100, anchor.y + 80), all) << "right of and below the anchor";
}

TEST_F(RenderTest, SvgIsRasterisedAtTheDrawnPixelSize) {
    // Two 1-unit stripes: stretched from the file's own 2 x 2 size they would blur into a
    // ramp; rasterised at the drawn size they keep a sharp edge in the middle.
    WriteFile("art/stripes.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 2\">"
              "<rect x=\"0\" y=\"0\" width=\"1\" height=\"2\" fill=\"#ffffff\"/></svg>");
    StartPlatform();
    AddCamera(1);  // 240 pixels per unit
    AddSprite("stripes", {0, 0, 0});
    Frames(1);
    Capture();
    const Vec2 mid = runtime_.mapping().WorldToScreen({0, 0});
    // Three pixels either side of the middle must already be pure white and pure black. The sprite
    // is 240 pixels wide, so a stretched 2 x 2 raster would still be grey here. The right half has
    // no shape and shows the background.
    EXPECT_PRED2(Near, PixelAt({mid.x - 3, mid.y}), (Rgba{255, 255, 255, 255}));
    EXPECT_PRED2(Near, PixelAt({mid.x + 3, mid.y}), kBlack);
}

TEST_F(RenderTest, SpriteFromTheManifestUsesItsFileAndPivot) {
    WriteSolidSprite("block");
    WriteFile("art/manifest.json",
              R"({"sprites": [{"name": "cell", "file": "block.svg", "pivot": [0, 1]}]})");
    StartPlatform();
    AddCamera(5);
    AddSprite("cell", {0, 0, 0}, {0, 1, 0, 1});
    Frames(1);
    Capture();
    // Pivot at the bottom left (manifest pivots count from the top left): the sprite covers
    // 0..1 on both axes.
    EXPECT_PRED2(Near, PixelAtWorld({0.5f, 0.5f}), kGreen);
    // With a centred pivot the sprite would reach from -0.5 to 0.5 and cover this point.
    EXPECT_PRED2(Near, PixelAtWorld({-0.3f, -0.3f}), kBlack);
}

TEST_F(RenderTest, MissingSpriteIsReportedOnceAndSkipped) {
    StartPlatform();
    AddCamera(5);
    AddSprite("nowhere", {0, 0, 0});
    AddSprite("nowhere", {1, 0, 0});
    Frames(3);
    Capture();
    EXPECT_PRED2(Near, PixelAtWorld({0, 0}), kBlack);
    int reports = 0;
    // Two sprites over three frames give six occasions to report; the comparison adds 1 for each
    // entry naming the sprite.
    for (const LogEntry& e : runtime_.log().entries()) reports += e.text.find("\"nowhere\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
    WriteSolidSprite("square");
    StartPlatform();
    AddCamera(5);
    AddSprite("square", {0, 0, 0}, {0, 0, 1, 1});
    const std::string path = (dir_ / "shot.png").string();
    runtime_.CaptureScreenshot(path);
    // The capture is requested before the frame, and the file is there to load once the frame has
    // run.
    Frames(1);
    SurfaceHandle png(IMG_Load(path.c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, kWidth);
    EXPECT_EQ(png->h, kHeight);
    // RGBA32 fixes the byte order as r, g, b, a on any machine, which the indexing by bytes below
    // relies on.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + (kHeight / 2) * rgba->pitch + (kWidth / 2) * 4;
    EXPECT_PRED2(Near, (Rgba{p[0], p[1], p[2], p[3]}), kBlue);
}

TEST_F(RenderTest, ScreenshotIntoAMissingFolderIsAnError) {
    StartPlatform();
    runtime_.CaptureScreenshot((dir_ / "no" / "such" / "shot.png").string());
    Frames(1);
    // The request itself returns nothing to check; the failure turns up in the log after the
    // frame.
    EXPECT_TRUE(runtime_.log().ContainsPart("could not write the PNG file", LogLevel::Error));
}

TEST_F(RenderTest, SteadyFramesMakeNoNewRasters) {
    WriteSolidSprite("square");
    StartPlatform();
    AddCamera(5);
    for (int i = 0; i < 5; ++i) AddSprite("square", {static_cast<float>(i) - 2, 0, 0});
    auto* text = AddUiElement(AddCanvas(), {540, 300}, {800, 200})->AddComponent<Text>();
    text->text = "Level 1";
    // Long enough for sizes and tints to settle, so exact rasters are made before the counters are
    // read.
    Frames(5);
    const int rasters = platform_->renderer().sprites().rasterisations();
    const int texts = platform_->renderer().texts().renders();
    Frames(30);
    EXPECT_EQ(platform_->renderer().sprites().rasterisations(), rasters);
    EXPECT_EQ(platform_->renderer().texts().renders(), texts);
    text->text = "Level 2";
    Frames(1);
    EXPECT_EQ(platform_->renderer().texts().renders(), texts + 1) << "a new string is drawn at once";
}

TEST_F(RenderTest, AnimatedScaleReusesAShortLadderOfRasters) {
    WriteSolidSprite("square");
    StartPlatform();
    AddCamera(5);
    GameObject* o = AddSprite("square", {0, 0, 0}, {1, 0, 0, 1});
    Frames(1);
    // Taken after the first frame, so the raster for the starting size is not counted against the
    // animation.
    const int before = platform_->renderer().sprites().rasterisations();
    // Grow from 1x to 2x over 60 frames, twice (a looping pulse).
    for (int loop = 0; loop < 2; ++loop) {
        for (int i = 0; i <= 60; ++i) {
            const float s = 1 + static_cast<float>(i) / 60;
            // The size differs from the previous frame's every time, also when the second loop
            // drops from 2x back to 1x, so no exact raster is due. The second loop has to live on
            // the first one's buckets to stay within the limit.
            o->transform()->SetLocalScale({s, s, 1});
            Frames(1);
        }
    }
    const int animated = platform_->renderer().sprites().rasterisations() - before;
    EXPECT_LE(animated, 10) << "one octave of growth is about eight bucket sizes";
    Capture();
    // 0.9 is inside the doubled box, which ends at 1, but outside the original, which ended at
    // 0.5.
    EXPECT_PRED2(Near, PixelAtWorld({0.9f, 0}), kRed) << "scaled rasters still cover the grown box";
    Frames(5);  // the size holds: one exact raster, then nothing more
    const int settled = platform_->renderer().sprites().rasterisations();
    Frames(10);
    EXPECT_EQ(platform_->renderer().sprites().rasterisations(), settled);
}

// The background is soft by design: rasterised at half its size each way and stretched, it
// still covers its whole box and is hard to tell from a full-size raster of the picture.
TEST_F(RenderTest, SoftBackgroundLooksLikeAFullSizeRaster) {
    std::ifstream art(std::string(TABBY_SOURCE_DIR) + "/assets/art/ui/background.svg");
    ASSERT_TRUE(art);
    const std::string svg{std::istreambuf_iterator<char>(art), std::istreambuf_iterator<char>()};
    WriteFile("art/background.svg", svg);
    // The same bytes under a second name, so any difference between the shots comes from how the
    // renderer treats the name.
    WriteFile("art/sharp.svg", svg);
    StartPlatform();
    GameObject* canvas = AddCanvas();
    auto* image = AddUiElement(canvas, {540, 960}, {1080, 1920})->AddComponent<Image>();
    std::vector<std::uint8_t> shots[2];
    const char* sprites[] = {"background", "sharp"};
    for (int i = 0; i < 2; ++i) {
        image->sprite = sprites[i];
        Frames(1);
        Capture();
        // A copy, as the next Capture replaces the pixels.
        shots[i] = pixels_;
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    long total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < shots[0].size(); ++i) {
        const int d = std::abs(shots[0][i] - shots[1][i]);
        total += d;
        worst = std::max(worst, d);
    }
    const double mean = static_cast<double>(total) / static_cast<double>(shots[0].size());
    EXPECT_LT(mean, 0.5) << "the whole screen, corners and edges included, is covered alike";
    // Catches a local gap that the mean would hide: a one-pixel column off by 100 is 1/270 of the
    // screen and adds about 0.37 to the mean, still under 0.5.
    EXPECT_LT(worst, 24);
}

}  // namespace
}  // namespace tabby::test
