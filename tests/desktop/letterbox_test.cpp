// The portrait screen inside windows of every shape, and the way back from window points.

#include <gtest/gtest.h>

#include "platform/draw/letterbox.h"

namespace tabby {
namespace {

// Checks the letterbox arithmetic alone, without SDL or a window. Each case gives a window in
// pixels and in points with the expected screen rectangle in pixels; one test compares that
// rectangle, the other converts between points and screen pixels both ways. The two sizes differ
// only in the HiDPI case, where mixing up the units would show.
struct Case {
    const char* name;
    Vec2 pixels, points;
    float x, y, width, height;
};

class LetterboxShapes : public ::testing::TestWithParam<Case> {};

TEST_P(LetterboxShapes, FitsTheLargestPortraitScreenCentred) {
    const Case c = GetParam();
    const Letterbox box(c.pixels, c.points);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
    EXPECT_FLOAT_EQ(box.width, c.width);
    EXPECT_FLOAT_EQ(box.height, c.height);
}

TEST_P(LetterboxShapes, WindowPointsMapToScreenPixelsAndBack) {
    const Case c = GetParam();
    const Letterbox box(c.pixels, c.points);
    // The screen's corners, in window points, and a point in between.
    const Vec2 topLeft = box.ScreenToWindow({0, 0});
    // The bar is known in pixels and expected in points: in the HiDPI case 150 * 600 / 1200 = 75.
    EXPECT_FLOAT_EQ(topLeft.x, c.x * c.points.x / c.pixels.x);
    EXPECT_FLOAT_EQ(topLeft.y, c.y * c.points.y / c.pixels.y);
    const Vec2 screen = box.WindowToScreen({c.points.x / 2, c.points.y / 2});
    EXPECT_NEAR(screen.x, c.width / 2, 1);
    EXPECT_NEAR(screen.y, c.height / 2, 1);
    // The tolerance is far below half a pixel, so rounding 12.5 to a whole pixel on either way
    // would fail.
    const Vec2 back = box.WindowToScreen(box.ScreenToWindow({12.5f, 300}));
    EXPECT_NEAR(back.x, 12.5f, 1e-3);
    EXPECT_NEAR(back.y, 300, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxShapes,
    ::testing::Values(Case{"Exact", {1080, 1920}, {1080, 1920}, 0, 0, 1080, 1920},
                      Case{"WideBarsLeftAndRight", {1920, 1080}, {1920, 1080}, 656, 0, 608, 1080},
                      Case{"TallBarsAboveAndBelow", {540, 1200}, {540, 1200}, 0, 120, 540, 960},
                      Case{"HiDpiTwice", {1200, 1600}, {600, 800}, 150, 0, 900, 1600},
                      Case{"Square", {800, 800}, {800, 800}, 175, 0, 450, 800}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabby
