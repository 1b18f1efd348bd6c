// tabby: the game in a desktop window, or headless for tests and screenshots.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/randoms.h"
#include "platform/local/local_services.h"
#include "platform/online/online_platform.h"
#include "platform/remote_settings/local_remote_settings.h"
#include "platform/sdl/data_directory.h"
#include "platform/sdl/script_player.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/storage/sqlite_settings_store.h"
#include "scene/gameplay_scene.h"
#include "scene/screens/loading_scene.h"

namespace {

// An empty string or a zero size stands for "not given": StartGame then picks the default data
// folder, and RunHeadless skips the script or the screenshot.
struct Flags {
    bool headless = false;
    // Counts the frame that ends the run, so it must be at least 1; the range check on --frames
    // holds it there.
    int frames = 60;
    std::string screenshot;
    std::string script;
    std::string dataDir;
    std::string assetsDir = TABBY_ASSETS_DIR;
    std::string server;
    // The option accepts 90 to 8192, so 0 can only mean that no width was given; it goes on to the
    // platform options as it is. The height works the same way.
    int width = 0;
    int height = 0;
};

// Everything the game runs on. Members go in reverse order: the platform first, then the
// runtime, whose teardown still calls into the services declared before it.
struct Game {
    // Only these two members need arguments. The store, local services, online platform and SDL
    // platform start empty, and StartGame fills them in step by step. The seed is the time in
    // whole seconds, so two starts within the same second get the same one.
    explicit Game(const std::filesystem::path& data)
        : remote((data / "remote_settings.json").string()), random(static_cast<std::uint32_t>(std::time(nullptr))) {}
    // The online workers stop before the runtime's main-thread queue they answer into goes.
    ~Game() {
        // Null when StartGame gave up before the online platform had started. Member order alone
        // would not be enough: online is declared before runtime and so is destroyed after it,
        // whereas this body runs while every member still exists.
        if (online) online->Stop();
    }

    std::unique_ptr<tabby::SqliteSettingsStore> store;
    tabby::LocalRemoteSettings remote;
    tabby::SystemWallClock clock;
    tabby::SeededRandom random;
    // Its constructor takes the runtime, which is declared further down, so it stays empty until
    // StartGame can build it in place.
    std::optional<tabby::LocalServices> local;
    std::unique_ptr<tabby::OnlinePlatform> online;
    tabby::Runtime runtime;
    std::unique_ptr<tabby::SdlPlatform> platform;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "tabby: %s\n", message.c_str());
    return 1;
}

// Settings store, services, scenes and the platform, wired into one runtime.
tabby::Result<std::unique_ptr<Game>> StartGame(const Flags& flags) {
    auto dataDir = flags.dataDir.empty() ? tabby::DefaultDataDirectory(tabby::CurrentEnvironment())
                                         : tabby::Result<std::string>(flags.dataDir);
    if (!dataDir) return tabby::Error{dataDir.error()};
    auto folder = tabby::EnsureDirectory(dataDir.value());
    if (!folder) return tabby::Error{folder.error()};
    const std::filesystem::path data(folder.value());
    // Opened before the Game exists, so a settings file that cannot be opened ends the start with
    // nothing to tear down.
    auto store = tabby::SqliteSettingsStore::Open((data / "settings.sqlite").string());
    if (!store) return tabby::Error{store.error()};

    // On the heap because the services below keep plain pointers to its members: returning the
    // unique_ptr moves only the pointer, and those addresses stay valid.
    auto game = std::make_unique<Game>(data);
    game->store = std::move(store).value();
    tabby::Runtime& runtime = game->runtime;
    runtime.log().SetEcho(true);
    tabby::Services& services = runtime.services();
    services.Provide<tabby::SettingsStore>(game->store.get());
    services.Provide<tabby::WallClock>(&game->clock);
    services.Provide<tabby::RandomSource>(&game->random);
    services.Provide<tabby::RemoteSettings>(&game->remote);
    // A missing file is a normal start and passes in silence. One that exists but cannot be read
    // only logs a warning, unlike the other steps here, whose errors end the start.
    if (std::filesystem::exists(game->remote.path())) {
        if (tabby::Result<void> read = game->remote.Reload(); !read.ok()) {
            runtime.log().LogWarning("Remote settings not read: " + read.error());
        }
    }
    tabby::LocalServicesOptions local;
    local.dataDir = folder.value();
    game->local.emplace(runtime, game->clock, local);

    tabby::OnlineOptions onlineOptions;
    onlineOptions.dataDir = folder.value();
    onlineOptions.serverUrl = flags.server;
    auto online = tabby::OnlinePlatform::Start(runtime, onlineOptions);
    // From here on an early return destroys a partly filled Game, which its destructor allows for
    // by testing online.
    if (!online) return tabby::Error{online.error()};
    game->online = std::move(online).value();

    tabby::RegisterLoadingScene(runtime);
    tabby::OnlineSettings onlineSettings;
    onlineSettings.isAutoLoginDevice = true;
    tabby::Result<void> registered =
        tabby::RegisterGamePlayScene(runtime, flags.assetsDir, tabby::ServiceLinks{}, {}, onlineSettings);
    if (!registered.ok()) {
        return tabby::Error{registered.error()};
    }

    tabby::SdlPlatformOptions options;
    options.headless = flags.headless;
    options.assetsDir = flags.assetsDir;
    options.width = flags.width;
    options.height = flags.height;
    // The raster cache is optional: without a cache directory the option keeps its default and the
    // start goes on.
    if (auto cache = tabby::DefaultCacheDirectory(tabby::CurrentEnvironment())) {
        options.rasterCacheDir = cache.value() + "/rasters";
    }
    auto platform = tabby::SdlPlatform::Create(runtime, options);
    if (!platform) return tabby::Error{platform.error()};
    game->platform = std::move(platform).value();
    // Comes last, once the services, both scenes and the platform are in place; an earlier error
    // returns before any scene is asked for.
    runtime.scenes().LoadScene(tabby::kLoadingScene);
    return game;
}

// Plays the script if there is one, then the requested frames, and returns the process exit
// status. A failure is printed and returned as 1 rather than ending the process, so main still
// gets to flush the settings.
int RunHeadless(tabby::SdlPlatform& platform, const Flags& flags) {
    tabby::ScriptPlayer player(platform);
    if (!flags.script.empty()) {
        auto script = tabby::LoadScript(flags.script);
        if (!script) return Fail(script.error());
        if (tabby::Result<void> ran = player.Run(script.value()); !ran.ok()) return Fail(ran.error());
    }
    // Holds back one frame for the ending below. With the default 60, 59 run here and the last
    // falls to Frames(1) or to the screenshot; with --frames 1, none run here.
    player.Frames(flags.frames - 1);
    if (flags.screenshot.empty()) {
        player.Frames(1);
        return 0;
    }
    if (tabby::Result<void> shot = player.Screenshot(flags.screenshot); !shot.ok()) return Fail(shot.error());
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
    app.add_option("--assets", flags.assetsDir, "The art, font, sound and level folder")->check(CLI::ExistingDirectory);
    app.add_option("--width", flags.width, "Window width (headless: pixels, default 1080)")->check(CLI::Range(90, 8192));
    app.add_option("--height", flags.height, "Window height (headless: pixels, default 1920)")->check(CLI::Range(160, 8192));
    app.add_option("--server", flags.server,
                   "The tabby-server to play online with, http:// or https:// (default: the game's own backend "
                   "in the data folder)")
        ->envname("TABBY_SERVER")
        ->check([](const std::string& url) {
            // CLI11 takes an empty string as "valid" and any other as the error text. Searching
            // backwards from position 0 can match only at the very start, so this is a prefix
            // test, and a case-sensitive one.
            return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ? std::string()
                                                                                 : "must start with http:// or https://";
        });
    // Returns from main on a bad option or on --help, before any folder or settings file is
    // touched.
    CLI11_PARSE(app, argc, argv);
    // Involves several options at once, so it waits until parsing is done. --frames without
    // --headless is accepted and has no effect.
    if (!flags.headless && (!flags.screenshot.empty() || !flags.script.empty())) {
        return Fail("--screenshot and --script need --headless");
    }

    auto game = StartGame(flags);
    if (!game) return Fail(game.error());
    Game& g = *game.value();
    int status = 0;
    if (flags.headless) {
        status = RunHeadless(*g.platform, flags);
    } else {
        g.platform->RunUntilQuit();
    }
    // Reached after a failed script too, so what was set before the failure is still written. A
    // failed flush gives exit status 1 whatever the run returned.
    if (tabby::Result<void> saved = g.store->Flush(); !saved.ok()) return Fail("settings not saved: " + saved.error());
    return status;
}
