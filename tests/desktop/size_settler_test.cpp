// When graphics get a fresh raster: a size that holds for a few frames, never one that
// keeps changing; and the ladder of sizes used meanwhile.

#include <gtest/gtest.h>

#include "platform/sdl/size_settler.h"

namespace tabby {
namespace {

TEST(SizeSettler, SettlesWhenTheSameSizeHoldsForConsecutiveFrames) {
    SizeSettler s;
    EXPECT_FALSE(s.Settled({40, 40}, 10));
    EXPECT_FALSE(s.Settled({40, 40}, 11));
    EXPECT_TRUE(s.Settled({40, 40}, 12));
}

TEST(SizeSettler, AGapInTheFramesStartsOver) {
    SizeSettler s;
    EXPECT_FALSE(s.Settled({40, 40}, 10));
    EXPECT_FALSE(s.Settled({40, 40}, 11));
    EXPECT_FALSE(s.Settled({40, 40}, 13));
    EXPECT_FALSE(s.Settled({40, 40}, 14));
    EXPECT_TRUE(s.Settled({40, 40}, 15));
}

TEST(SizeSettler, AGrowingSizeNeverSettles) {
    SizeSettler s;
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(s.Settled({40 + frame, 40 + frame}, frame));
}

TEST(SizeSettler, SeveralSizesAskedEachFrameSettleSideBySide) {
    SizeSettler s;  // the same sprite drawn at two sizes in one frame
    EXPECT_FALSE(s.Settled({40, 40}, 1));
    EXPECT_FALSE(s.Settled({80, 80}, 1));
    EXPECT_FALSE(s.Settled({40, 40}, 2));
    EXPECT_FALSE(s.Settled({80, 80}, 2));
    EXPECT_TRUE(s.Settled({40, 40}, 3));
    EXPECT_TRUE(s.Settled({80, 80}, 3));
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
