#pragma once
// The online services of the desktop and headless game, wired into a runtime: the backend
// client and the saved games over the game's own in-process backend (no server address) or
// over HTTP to a tabby-server, the device id, the data folder and downloads.

#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "platform/online/api_backend_client.h"
#include "platform/online/backup_saved_games.h"
#include "platform/online/curl_transport.h"
#include "platform/online/embedded_transport.h"
#include "platform/online/local_device.h"

namespace tabby {

class Runtime;

struct OnlineOptions {
    std::string dataDir;
    std::string serverUrl;  // empty: the in-process backend over <data>/server.sqlite
    CurlTimeouts timeouts;
    std::string titleId = "tabby";
};

class OnlinePlatform {
public:
    // Provides BackendClient, SavedGamesService, DeviceIdentity, DataFolder and WebDownloader.
    static Result<std::unique_ptr<OnlinePlatform>> Start(Runtime& runtime, const OnlineOptions& options);
    ~OnlinePlatform();

    // Ends the worker threads; call before the runtime (and its main-thread queue) goes.
    void Stop();

private:
    OnlinePlatform(Runtime& runtime, const OnlineOptions& options, std::unique_ptr<EmbeddedTransport> embedded,
                   std::string deviceId);

    CurlTransport curl_;
    std::unique_ptr<EmbeddedTransport> embedded_;
    ApiTransport& api_;
    ApiBackendClient client_;
    BackupSavedGames savedGames_;
    FileDeviceIdentity device_;
    LocalDataFolder folder_;
};

}  // namespace tabby
