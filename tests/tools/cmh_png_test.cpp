// The screenshot key on the desktop platform (SDL's dummy video driver): space pressed on
// frame 57 of the "Tools" scene writes "0057 shot.png", a PNG of exactly what that frame drew.

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "common/level_file.h"
#include "host/runtime.h"
#include "platform/headless/randoms.h"
#include "platform/sdl/sdl_platform.h"
#include "scene/tools/tools_scene.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// SDL_PushEvent copies the event into SDL's queue, so the local one may go out of scope; it waits
// there until the platform's next frame takes it. The braces zero the fields that are not set
// here.
void PushSpace(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    event.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&event);
}

TEST(cmhOnTheDesktop, SpaceOnFrame57WritesThatFrameAsAPng) {
    // SDL reads these variables when its subsystems start, so they are set before
    // SdlPlatform::Create. The 1 replaces a value the environment already has.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = fs::temp_directory_path() / "tabby_cmh_png" / "ScreenshotFolder";
    // Shots left by an earlier run would break the directory listing below, which expects exactly
    // one file.
    fs::remove_all(folder.parent_path());

    auto levels = LoadLevelSet(TABBY_ASSETS_DIR);
    ASSERT_TRUE(levels) << levels.error();
    Runtime runtime;
    SeededRandom random{5};
    runtime.services().Provide<RandomSource>(&random);
    ToolsSceneOptions options;
    options.levels = std::move(levels).value();
    options.level = 240;
    options.budget = 0;
    options.screenshotFolder = folder.string();
    BuildToolsScene(runtime, options);
    SdlPlatformOptions screen;
    screen.headless = true;
    screen.width = 270;
    screen.height = 480;
    screen.assetsDir = TABBY_ASSETS_DIR;
    auto platform = SdlPlatform::Create(runtime, screen);
    ASSERT_TRUE(platform) << platform.error();

    // 56 frames without a key make the next RunFrame number 57.
    for (int frame = 1; frame <= 56; ++frame) platform.value()->RunFrame(1.0 / 60);
    PushSpace(SDL_KEYDOWN);
    // Both events are queued ahead of the same frame, so the press has to count even though the
    // key is up again by the end of it.
    PushSpace(SDL_KEYUP);
    platform.value()->RunFrame(1.0 / 60);
    ASSERT_EQ(runtime.time().frameCount(), 57);
    std::vector<std::uint8_t> drawn;
    int width = 0;
    int height = 0;
    // Read before the next RunFrame draws over the picture: these pixels are the reference for the
    // file.
    ASSERT_TRUE(platform.value()->renderer().ReadPixels(drawn, width, height)) << SDL_GetError();
    // One further frame must add no second file.
    platform.value()->RunFrame(1.0 / 60);

    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(folder)) shots.push_back(entry.path());
    ASSERT_EQ(shots, std::vector<fs::path>{folder / "0057 shot.png"});
    int pngWidth = 0;
    int pngHeight = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds, so the bytes line
    // up with the renderer's.
    stbi_uc* png = stbi_load(shots[0].string().c_str(), &pngWidth, &pngHeight, &channels, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(pngWidth, width);
    EXPECT_EQ(pngHeight, height);
    const std::vector<std::uint8_t> saved(png, png + static_cast<std::size_t>(pngWidth) * pngHeight * 4);
    stbi_image_free(png);
    EXPECT_TRUE(saved == drawn) << "the file is not the frame that was drawn";
    // The editor grid and its index texts are in the picture, not a blank screen.
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out: 255, 128, 0 becomes
    // 0xFF8000.
    for (std::size_t i = 0; i + 3 < saved.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(saved[i] << 16 | saved[i + 1] << 8 | saved[i + 2]));
    }
    EXPECT_GT(colours.size(), 8u);
    fs::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace tabby
