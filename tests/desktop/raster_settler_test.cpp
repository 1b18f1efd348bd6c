// When graphics get a fresh raster: a size or tint that holds for a few frames, never one
// that keeps changing; and the ladder of sizes used meanwhile.

#include <gtest/gtest.h>

#include "platform/sdl/raster_settler.h"

namespace tabby {
namespace {

TEST(RasterSettler, SettlesWhenTheSameSizeHoldsForConsecutiveFrames) {
    RasterSettler s;
    EXPECT_FALSE(s.Settled({{40, 40}}, 10));
    EXPECT_FALSE(s.Settled({{40, 40}}, 11));
    EXPECT_TRUE(s.Settled({{40, 40}}, 12));
}

TEST(RasterSettler, AGapInTheFramesStartsOver) {
    RasterSettler s;
    EXPECT_FALSE(s.Settled({{40, 40}}, 10));
    EXPECT_FALSE(s.Settled({{40, 40}}, 11));
    EXPECT_FALSE(s.Settled({{40, 40}}, 13));
    EXPECT_FALSE(s.Settled({{40, 40}}, 14));
    EXPECT_TRUE(s.Settled({{40, 40}}, 15));
}

TEST(RasterSettler, AGrowingSizeNeverSettles) {
    RasterSettler s;
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(s.Settled({{40 + frame, 40 + frame}}, frame));
}

TEST(RasterSettler, AChangingTintNeverSettlesASteadyOneDoes) {
    RasterSettler s;  // a fade: same size, a new opacity every frame
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FALSE(s.Settled({{40, 40}, PackTint({1, 1, 1, static_cast<float>(frame) / 30})}, frame));
    }
    const PackedTint green = PackTint({0.2f, 0.6f, 0.4f, 1});
    EXPECT_FALSE(s.Settled({{40, 40}, green}, 30));
    EXPECT_FALSE(s.Settled({{40, 40}, green}, 31));
    EXPECT_TRUE(s.Settled({{40, 40}, green}, 32));
}

TEST(RasterSettler, SeveralSizesAskedEachFrameSettleSideBySide) {
    RasterSettler s;  // the same sprite drawn at two sizes in one frame
    EXPECT_FALSE(s.Settled({{40, 40}}, 1));
    EXPECT_FALSE(s.Settled({{80, 80}}, 1));
    EXPECT_FALSE(s.Settled({{40, 40}}, 2));
    EXPECT_FALSE(s.Settled({{80, 80}}, 2));
    EXPECT_TRUE(s.Settled({{40, 40}}, 3));
    EXPECT_TRUE(s.Settled({{80, 80}}, 3));
}

TEST(PackTint, PacksRgbaIntoOneWordAndWhiteIsNoTint) {
    EXPECT_EQ(PackTint({1, 1, 1, 1}), kNoTint);
    EXPECT_EQ(PackTint({1, 0, 0.5f, 0.25f}), 0xFF008040u);
    EXPECT_EQ(PackTint({-1, 2, 0, 0}), 0x00FF0000u) << "clamped to 0..1";
}

TEST(BucketPixels, RoundsUpToEightStepsPerOctave) {
    int previous = 0, steps = 0;
    for (int px = 1; px <= 4096; ++px) {
        const int b = BucketPixels(px);
        EXPECT_GE(b, px);
        EXPECT_LE(b, px * 1.1 + 1) << px;
        EXPECT_EQ(BucketPixels(b), b) << "a bucket size is its own bucket";
        if (px > 64 && b != previous) ++steps;
        previous = b;
    }
    EXPECT_EQ(steps, 8 * 6) << "64 to 4096 is six octaves";
}

}  // namespace
}  // namespace tabby
