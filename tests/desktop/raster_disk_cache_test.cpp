// Big rasters kept on disk between runs: read back as written, trimmed to their budget, and
// never trusted when a file is not the image it should be.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "platform/sdl/raster_disk_cache.h"
#include "tests/desktop/desktop_fixture.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// Stores small solid-coloured rasters in a disk cache and asks for them again by hash and size,
// after the files have been left alone, damaged or crowded out. The fixture supplies a temporary
// folder and a log, and each cache test opens its own cache on them. A raster's red value is its
// identity and its fixed alpha a check that the channel survived. The last test uses the platform
// instead: two runs share nothing but folders, so the second can score a hit only through what the
// first left on disk.
class RasterDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // Only the name is made here; the folder appears once something is stored. The random
        // suffix keeps tests running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("tabby-rasters-" + std::to_string(seed()));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A 64 x 32 raster with a colour that tells it apart.
    static SurfaceHandle Raster(Uint8 red) {
        SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888));
        // SDL_FillRect writes the value without blending, so alpha 200 lands in the pixels for
        // RedOf to check.
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, red, 20, 30, 200));
        return s;
    }
    static Uint8 RedOf(SDL_Surface* s) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(*static_cast<Uint32*>(s->pixels), s->format, &r, &g, &b, &a);
        // Any other alpha yields 0, so a single comparison with the stored red also proves that
        // alpha survived.
        return a == 200 ? r : 0;
    }
    std::size_t Files() const {
        std::size_t n = 0;
        // Counts finished .bmp files in the folder itself; a ".part" file or a subfolder adds
        // nothing.
        for (const auto& e : fs::directory_iterator(dir_)) n += e.path().extension() == ".bmp";
        return n;
    }

    fs::path dir_;
    DebugLog log_;
};

TEST_F(RasterDiskCacheTest, ReadsBackWhatItStoredForTheSameBytesAndSize) {
    RasterDiskCache cache(dir_.string(), log_);
    const auto hash = RasterDiskCache::HashOf("<svg/>");
    EXPECT_FALSE(cache.Load(hash, {64, 64}));
    cache.Store(hash, {64, 64}, Raster(90).get());
    SurfaceHandle back = cache.Load(hash, {64, 64});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 32);
    EXPECT_EQ(RedOf(back.get()), 90) << "alpha kept too";
    EXPECT_FALSE(cache.Load(hash, {128, 128})) << "another size";
    EXPECT_FALSE(cache.Load(RasterDiskCache::HashOf("<svg />"), {64, 64})) << "other bytes";
    EXPECT_EQ(cache.hits(), 1);
}

TEST_F(RasterDiskCacheTest, AnImageFittedToASizeReadsBackThoughItsSidesWereRoundedUp) {
    // The SVG loader fits 64 x 32 into 63 x 32 as 64 x 33 or so; the next run asks the same.
    RasterDiskCache cache(dir_.string(), log_);
    // The stored raster is 64 x 32 throughout, and one pixel over on a side is accepted: 63 x 31
    // hits, while 62 wide or 30 high is two pixels short and misses.
    const struct {
        PixelSize size;
        bool hit;
    } cases[] = {{{64, 32}, true}, {{63, 31}, true}, {{62, 32}, false}, {{64, 30}, false}};
    for (const auto& c : cases) {
        // The size goes into the hashed text, so every case has an entry of its own.
        const auto hash = RasterDiskCache::HashOf("<svg/>" + std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
        cache.Store(hash, c.size, Raster(90).get());
        EXPECT_EQ(static_cast<bool>(cache.Load(hash, c.size)), c.hit) << c.size.width << " x " << c.size.height;
    }
}

TEST_F(RasterDiskCacheTest, AFileThatIsNotTheImageIsAMiss) {
    RasterDiskCache cache(dir_.string(), log_);
    const auto hash = RasterDiskCache::HashOf("x");
    cache.Store(hash, {64, 64}, Raster(90).get());
    // Truncating keeps the file's name, so the lookup still finds it and has to reject it by its
    // contents.
    for (const auto& e : fs::directory_iterator(dir_)) std::ofstream(e.path(), std::ios::trunc) << "not a bitmap";
    EXPECT_FALSE(cache.Load(hash, {64, 64}));
    cache.Store(hash, {16, 16}, Raster(90).get());  // bigger than the size it is filed under
    EXPECT_FALSE(cache.Load(hash, {16, 16}));
}

TEST_F(RasterDiskCacheTest, KeepsTheMostRecentlyUsedWithinItsBudget) {
    SurfaceHandle one = Raster(1);
    // Measures one stored file instead of assuming the format's overhead. Every raster here has
    // the same dimensions, so three times this size is room for exactly three.
    const std::uintmax_t fileBytes = [&] {
        RasterDiskCache probe((dir_ / "probe").string(), log_);
        probe.Store(1, {64, 64}, one.get());
        return fs::file_size(*fs::directory_iterator(dir_ / "probe"));
    }();
    RasterDiskCache cache(dir_.string(), log_, fileBytes * 3);
    for (std::uint64_t h = 1; h <= 3; ++h) cache.Store(h, {64, 64}, Raster(static_cast<Uint8>(h)).get());
    ASSERT_TRUE(cache.Load(1, {64, 64}));  // read: the first becomes the most recent
    // After the read the order, oldest first, is 2, 3, 1. Storing 4 pushes out 2 and storing 5
    // pushes out 3, which leaves 1, 4 and 5.
    cache.Store(4, {64, 64}, Raster(4).get());
    cache.Store(5, {64, 64}, Raster(5).get());
    EXPECT_EQ(Files(), 3u);
    EXPECT_TRUE(cache.Load(1, {64, 64}));
    EXPECT_FALSE(cache.Load(2, {64, 64}));
    EXPECT_FALSE(cache.Load(3, {64, 64}));
    EXPECT_TRUE(cache.Load(5, {64, 64}));
}

TEST_F(RasterDiskCacheTest, AFolderThatCannotBeWrittenIsReportedOnce) {
    fs::create_directories(dir_);
    // A regular file stands where a parent folder is needed, so creating the cache folder fails
    // whatever the user's permissions.
    std::ofstream(dir_ / "file") << "x";
    RasterDiskCache cache((dir_ / "file" / "rasters").string(), log_);
    cache.Store(1, {64, 64}, Raster(1).get());
    cache.Store(2, {64, 64}, Raster(2).get());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(cache.Load(1, {64, 64}));
}

TEST_F(RasterDiskCacheTest, AWriteToAFullDiskStoresNothing) {
    // The partial file leads to a full disk. A raster this small fits the write buffer, so no
    // write fails at once: the failure shows only once the buffer goes out to the file.
    RasterDiskCache cache(dir_.string(), log_);
    fs::create_directories(dir_);
    cache.Store(1, {64, 64}, Raster(1).get());
    // The first store is there to reveal the file name the cache picks; it is the folder's sole
    // entry.
    const fs::path stored = *fs::directory_iterator(dir_);
    fs::remove(stored);
    fs::create_symlink("/dev/full", stored.string() + ".part");
    // The same hash and size give the same name, so this write goes through the link to /dev/full.
    cache.Store(1, {64, 64}, Raster(1).get());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Files(), 0u);
    // symlink_status looks at the link itself, not at the device it points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(stored.string() + ".part")));
    EXPECT_FALSE(cache.Load(1, {64, 64}));
}

class SpritesAcrossRuns : public test::DesktopTest {};

TEST_F(SpritesAcrossRuns, ABigSpriteIsRasterisedOnceAndReadBackNextRun) {
    WriteFile("art/sky.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" "
              "fill=\"#3366cc\"/><circle cx=\"5\" cy=\"5\" r=\"3\" fill=\"#ffcc00\"/></svg>");
    const std::string cacheDir = (dir_ / "cache").string();
    std::vector<test::Rgba> seen;
    for (int run = 0; run < 2; ++run) {
        SdlPlatformOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        options.assetsDir = dir_.string();
        options.rasterCacheDir = cacheDir;
        // Declared before the platform that is created on it, so it is destroyed after it.
        Runtime runtime;
        auto platform = SdlPlatform::Create(runtime, options);
        ASSERT_TRUE(platform.ok()) << platform.error();
        runtime.CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 1;
        auto* sky = runtime.CreateObject("Sky")->AddComponent<SpriteRenderer>();
        sky->sprite = "sky";
        sky->size = {1.2f, 1.2f};  // 576 x 576 pixels: worth keeping
        platform.value()->RunFrame(1.0 / 60);
        // Zero hits on run 0, one on run 1.
        EXPECT_EQ(platform.value()->renderer().diskCache()->hits(), run) << "run " << run;
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(platform.value()->renderer().ReadPixels(pixels, w, h));
        const std::size_t centre = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + static_cast<std::size_t>(w / 2)) * 4;
        // Column 2 of the middle row. The sprite is 576 pixels wide on a 540 pixel screen, so this
        // is 20 pixels into it, on the blue left of the circle.
        const std::size_t edge = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + 2) * 4;
        seen.push_back({pixels[centre], pixels[centre + 1], pixels[centre + 2], 255});
        seen.push_back({pixels[edge], pixels[edge + 1], pixels[edge + 2], 255});
    }
    EXPECT_PRED2(test::Near, seen[0], (test::Rgba{0xff, 0xcc, 0x00, 255}));
    EXPECT_PRED2(test::Near, seen[1], (test::Rgba{0x33, 0x66, 0xcc, 255}));
    EXPECT_PRED2(test::Near, seen[2], seen[0]) << "the raster read back draws the same";
    EXPECT_PRED2(test::Near, seen[3], seen[1]);
}

}  // namespace
}  // namespace tabby
