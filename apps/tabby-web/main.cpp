// The game in a phone's browser: the same scenes as the desktop game on the page's canvas,
// progress in the browser's storage, online against the tabby-server that served the page.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <ctime>
#include <filesystem>

#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/randoms.h"
#include "platform/local/file_analytics_sink.h"
#include "platform/local/overlay_toast.h"
#include "platform/local/rewarded_video_simulator.h"
#include "platform/online/api_backend_client.h"
#include "platform/online/backup_saved_games.h"
#include "platform/online/local_device.h"
#include "platform/remote_settings/local_remote_settings.h"
#include "platform/web/browser_services.h"
#include "platform/web/browser_settings_store.h"
#include "platform/web/fetch_transport.h"
#include "platform/web/web_platform.h"
#include "scene/gameplay_scene.h"
#include "scene/screens/loading_scene.h"

namespace {

// The bundle's files (levels, the art manifest) are packed under /assets; /data is the game's
// scratch folder (downloads), kept only while the page is open.
constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";
constexpr int kTimeoutMs = 10000;

// Everything the game runs on; it lives as long as the page.
struct Game {
    Game()
        : remote(std::string(kData) + "/remote_settings.json"),
          random(static_cast<std::uint32_t>(std::time(nullptr))),
          analytics(std::string(kData) + "/analytics.jsonl", clock),
          fetch("", kTimeoutMs, runtime.mainThread()),
          downloads(fetch),
          client(fetch),
          savedGames(fetch, runtime, "tabby"),
          folder(kData),
          platform(runtime, std::string(kAssets) + "/art/manifest.json") {}

    tabby::BrowserSettingsStore store;
    tabby::LocalRemoteSettings remote;
    tabby::SystemWallClock clock;
    tabby::SeededRandom random;
    tabby::FileAnalyticsSink analytics;
    tabby::BrowserLinkOpener links;
    tabby::BrowserDeviceIdentity device;
    tabby::Runtime runtime;
    tabby::FetchTransport fetch;
    tabby::FetchDownloader downloads;
    tabby::ApiBackendClient client;
    tabby::BackupSavedGames savedGames;
    tabby::LocalDataFolder folder;
    tabby::WebPlatform platform;
};

}  // namespace

int main() {
    std::filesystem::create_directories(kData);
    static Game game;  // the page keeps running after main returns
    tabby::Runtime& runtime = game.runtime;
    runtime.log().SetEcho(true);
    if (tabby::Result<void> loaded = game.store.Load(); !loaded.ok()) {
        runtime.log().LogError("Settings: " + loaded.error());
    }

    tabby::Services& services = runtime.services();
    services.Provide<tabby::SettingsStore>(&game.store);
    services.Provide<tabby::WallClock>(&game.clock);
    services.Provide<tabby::RandomSource>(&game.random);
    services.Provide<tabby::RemoteSettings>(&game.remote);
    services.Provide<tabby::AnalyticsSink>(&game.analytics);
    services.Provide<tabby::LinkOpener>(&game.links);
    services.Provide<tabby::AdvertisingService>(tabby::RewardedVideoSimulator::Create(runtime, {}));
    tabby::OverlayToast* toast = tabby::OverlayToast::Create(runtime);
    services.Provide<tabby::Toast>(toast);
    services.Provide<tabby::BackendClient>(&game.client);
    services.Provide<tabby::SavedGamesService>(&game.savedGames);
    services.Provide<tabby::DeviceIdentity>(&game.device);
    services.Provide<tabby::DataFolder>(&game.folder);
    services.Provide<tabby::WebDownloader>(&game.downloads);
    game.fetch.SetOnOffline([toast] { toast->Show("Offline: playing without the online features", true); });

    tabby::RegisterLoadingScene(runtime);
    tabby::OnlineSettings online;
    online.isAutoLoginDevice = true;
    tabby::Result<void> registered = tabby::RegisterGamePlayScene(runtime, kAssets, tabby::ServiceLinks{}, {}, online);
    if (!registered.ok()) {
        runtime.log().LogError(registered.error());
        return 1;
    }
    runtime.scenes().LoadScene(tabby::kLoadingScene);
    game.platform.Run();
    return 0;
}
