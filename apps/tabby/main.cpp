// tabby: the game in a desktop window, or headless for tests and screenshots.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/randoms.h"
#include "platform/sdl/data_directory.h"
#include "platform/sdl/script_player.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/storage/sqlite_settings_store.h"

namespace {

struct Flags {
    bool headless = false;
    int frames = 60;
    std::string screenshot;
    std::string script;
    std::string dataDir;
    std::string assetsDir = TABBY_ASSETS_DIR;
    int width = 0;
    int height = 0;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "tabby: %s\n", message.c_str());
    return 1;
}

// The first scene of the game: the loading screen, or else the game screen.
void StartFirstScene(tabby::Runtime& runtime) {
    for (const char* scene : {"Loading", "GamePlay"}) {
        if (runtime.scenes().IsRegistered(scene)) {
            runtime.scenes().LoadScene(scene);
            return;
        }
    }
    runtime.log().LogWarning("No scene is registered: showing an empty screen");
}

int RunHeadless(tabby::SdlPlatform& platform, const Flags& flags) {
    tabby::ScriptPlayer player(platform);
    if (!flags.script.empty()) {
        auto script = tabby::LoadScript(flags.script);
        if (!script) return Fail(script.error());
        if (auto error = player.Run(script.value())) return Fail(error->message);
    }
    player.Frames(flags.frames - 1);
    if (flags.screenshot.empty()) {
        player.Frames(1);
        return 0;
    }
    if (auto error = player.Screenshot(flags.screenshot)) return Fail(error->message);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Flags flags;
    CLI::App app{"Tabby Trail: slide the cat's body over every cell of the board."};
    app.add_flag("--headless", flags.headless, "Run without a display (SDL's dummy video driver)");
    app.add_option("--frames", flags.frames, "Headless: frames to run after the script")->check(CLI::Range(1, 1000000));
    app.add_option("--screenshot", flags.screenshot, "Headless: save the last frame as a PNG file");
    app.add_option("--script", flags.script, "Headless: play a script of taps, drags, back presses and waits")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", flags.dataDir, "Where settings are kept (default $XDG_DATA_HOME/tabby)");
    app.add_option("--assets", flags.assetsDir, "The art, font and sound folder")->check(CLI::ExistingDirectory);
    app.add_option("--width", flags.width, "Window width (headless: pixels, default 1080)")->check(CLI::Range(90, 8192));
    app.add_option("--height", flags.height, "Window height (headless: pixels, default 1920)")->check(CLI::Range(160, 8192));
    CLI11_PARSE(app, argc, argv);
    if (!flags.headless && (!flags.screenshot.empty() || !flags.script.empty())) {
        return Fail("--screenshot and --script need --headless");
    }

    auto dataDir = flags.dataDir.empty() ? tabby::DefaultDataDirectory(tabby::CurrentEnvironment())
                                         : tabby::Result<std::string>(flags.dataDir);
    if (!dataDir) return Fail(dataDir.error());
    auto folder = tabby::EnsureDirectory(dataDir.value());
    if (!folder) return Fail(folder.error());
    auto store = tabby::SqliteSettingsStore::Open((std::filesystem::path(folder.value()) / "settings.sqlite").string());
    if (!store) return Fail(store.error());

    tabby::Runtime runtime;
    runtime.log().SetEcho(true);
    tabby::SystemWallClock clock;
    tabby::SeededRandom random(static_cast<std::uint32_t>(std::time(nullptr)));
    runtime.services().Provide<tabby::SettingsStore>(store.value().get());
    runtime.services().Provide<tabby::WallClock>(&clock);
    runtime.services().Provide<tabby::RandomSource>(&random);

    tabby::SdlPlatformOptions options;
    options.headless = flags.headless;
    options.assetsDir = flags.assetsDir;
    if (auto cache = tabby::DefaultCacheDirectory(tabby::CurrentEnvironment())) {
        options.rasterCacheDir = cache.value() + "/rasters";
    }
    options.width = flags.width;
    options.height = flags.height;
    auto platform = tabby::SdlPlatform::Create(runtime, options);
    if (!platform) return Fail(platform.error());

    StartFirstScene(runtime);
    int status = 0;
    if (flags.headless) {
        status = RunHeadless(*platform.value(), flags);
    } else {
        platform.value()->RunUntilQuit();
    }
    if (auto error = store.value()->Flush()) return Fail("settings not saved: " + error->message);
    return status;
}
