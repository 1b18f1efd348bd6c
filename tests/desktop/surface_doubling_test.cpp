// Doubling a small raster: linear weights of 3/4 and 1/4 towards each neighbour, the edges
// repeated, every channel alike.

#include "platform/sdl/surface_doubling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tabby {
namespace {

// One raster and the exact pixels its doubling must give. The source holds width * height words
// and the wanted list targetWidth * targetHeight, since the test indexes both row by row.
struct DoublingCase {
    // Ends up in the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    int width, height;  // of the source
    std::vector<std::uint32_t> source;
    // May be less than twice the source: the last case asks for 3 x 2 out of a 2 x 2 raster.
    int targetWidth, targetHeight;
    std::vector<std::uint32_t> want;  // rows top to bottom
};

class SurfaceDoubling : public ::testing::TestWithParam<DoublingCase> {};

TEST_P(SurfaceDoubling, BlendsEachTargetPixelFromItsNearestSourcePixels) {
    const DoublingCase& c = GetParam();
    SurfaceHandle source(SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(source);
    for (int y = 0; y < c.height; ++y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) + y * source->pitch);
        for (int x = 0; x < c.width; ++x) row[x] = c.source[static_cast<std::size_t>(y * c.width + x)];
    }
    SurfaceHandle out = DoubleSize(*source, c.targetWidth, c.targetHeight);
    ASSERT_TRUE(out);
    // Fatal, because the loops below read the output up to the target size and would run past a
    // smaller surface.
    ASSERT_EQ(out->w, c.targetWidth);
    ASSERT_EQ(out->h, c.targetHeight);
    EXPECT_EQ(out->format->format, source->format->format);
    for (int y = 0; y < c.targetHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < c.targetWidth; ++x) {
            EXPECT_EQ(row[x], c.want[static_cast<std::size_t>(y * c.targetWidth + x)]) << "at " << x << ", " << y;
        }
    }
}

// Four different bytes, so mixed-up channels would show even where blending changes nothing.
constexpr std::uint32_t kFlat = 0x10203040u;

// Blends round to the nearest value: across a step from 0 to 255 the inner pixels are 63.75 and
// 191.25, hence 0x40 and 0xBF. In the corner case 9/16 of 255 is 143.4, hence 0x8F, and 3/16 is
// 47.8, hence 0x30.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceDoubling,
    ::testing::Values(
        DoublingCase{"FlatStaysExact", 2, 2, {kFlat, kFlat, kFlat, kFlat}, 4, 4, std::vector<std::uint32_t>(16, kFlat)},
        DoublingCase{"StepAcrossInEveryChannel", 2, 1, {0x00000000u, 0xFFFFFFFFu}, 4, 2,
                     {0x00000000u, 0x40404040u, 0xBFBFBFBFu, 0xFFFFFFFFu,
                      0x00000000u, 0x40404040u, 0xBFBFBFBFu, 0xFFFFFFFFu}},
        DoublingCase{"StepDownKeepsChannelsApart", 1, 2, {0x00000000u, 0xFF00FF00u}, 2, 4,
                     {0x00000000u, 0x00000000u, 0x40004000u, 0x40004000u,
                      0xBF00BF00u, 0xBF00BF00u, 0xFF00FF00u, 0xFF00FF00u}},
        DoublingCase{"CornerBlendsFourAndOddTargetsDropTheLastColumn", 2, 2,
                     {0x000000FFu, 0x00000000u, 0x00000000u, 0x00000000u}, 3, 2,
                     // 9/16, 3/16 and 1/16 of 255 around the lit corner
                     {0x000000FFu, 0x000000BFu, 0x00000040u,
                      0x000000BFu, 0x0000008Fu, 0x00000030u}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabby
