#pragma once
// A headless desktop platform on a small screen, with art written into a temporary folder,
// and helpers that build tiny scenes and read back what was drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime.h"
#include "platform/sdl/sdl_platform.h"

namespace tabby::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Close enough to count as that colour (software blending rounds).
bool Near(Rgba got, Rgba want);
std::ostream& operator<<(std::ostream& out, Rgba c);

class DesktopTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // An SVG sprite under the test's art folder: a solid rectangle filling its view box.
    void WriteSolidSprite(const std::string& name, int viewWidth = 10, int viewHeight = 10);
    void WriteFile(const std::string& relative, const std::string& text);
    // Starts the platform (after the art is written).
    void StartPlatform(int width = kWidth, int height = kHeight);

    GameObject* AddCamera(float orthographicSize, Color background = {0, 0, 0, 1});
    GameObject* AddSprite(const std::string& sprite, Vec3 position, Color color = {}, int order = 0);
    GameObject* AddCanvas(int sortingOrder = 0);
    // A fixed-size UI element centred at a canvas point.
    GameObject* AddUiElement(GameObject* canvas, Vec2 center, Vec2 size);

    void Frames(int count);
    // Reads the last frame back.
    void Capture();
    Rgba PixelAt(Vec2 screen) const;
    Rgba PixelAtWorld(Vec2 world) const;
    Rgba PixelAtCanvas(Vec2 canvas) const;
    // Pixels in a screen rectangle whose brightest channel exceeds `threshold`.
    int BrightPixels(float x0, float y0, float x1, float y1, int threshold = 128) const;

    std::filesystem::path dir_;
    Runtime runtime_;
    std::unique_ptr<SdlPlatform> platform_;
    std::vector<std::uint8_t> pixels_;
    int pixelsWidth_ = 0;
    int pixelsHeight_ = 0;
};

}  // namespace tabby::test
