/*
 * Builds the online services around one choice of transport and registers them with the runtime.
 * Start settles the device id first and opens the embedded backend when no server address is
 * given; a failure in either returns before anything is provided. The runtime receives plain
 * pointers into the new object, so the returned owner must outlive their use.
 */
#include "platform/online/online_platform.h"

#include <utility>

#include "host/runtime.h"

namespace tabby {

Result<std::unique_ptr<OnlinePlatform>> OnlinePlatform::Start(Runtime& runtime, const OnlineOptions& options) {
    Result<std::string> deviceId = FileDeviceIdentity::LoadOrCreate(options.dataDir);
    if (!deviceId) return Error{deviceId.error()};
    std::unique_ptr<EmbeddedTransport> embedded;
    if (options.serverUrl.empty()) {
        auto opened = EmbeddedTransport::Open(options.dataDir + "/server.sqlite", runtime.mainThread(), options.timeouts.total);
        if (!opened) return Error{opened.error()};
        embedded = std::move(opened).value();
    }
    std::unique_ptr<OnlinePlatform> online(
        new OnlinePlatform(runtime, options, std::move(embedded), std::move(deviceId).value()));
    Services& services = runtime.services();
    services.Provide<BackendClient>(&online->client_);
    services.Provide<SavedGamesService>(&online->savedGames_);
    services.Provide<DeviceIdentity>(&online->device_);
    services.Provide<DataFolder>(&online->folder_);
    services.Provide<WebDownloader>(&online->curl_);
    return online;
}

// Members are initialised in the header's order: curl_ and embedded_ must come before api_, which
// refers to one of them, and api_ before client_ and savedGames_.
OnlinePlatform::OnlinePlatform(Runtime& runtime, const OnlineOptions& options,
                               std::unique_ptr<EmbeddedTransport> embedded, std::string deviceId)
    : curl_(options.serverUrl, options.timeouts, runtime.mainThread()),
      embedded_(std::move(embedded)),
      api_(embedded_ ? static_cast<ApiTransport&>(*embedded_) : curl_),
      client_(api_),
      savedGames_(api_, runtime, options.titleId),
      device_(std::move(deviceId)),
      folder_(options.dataDir) {}

OnlinePlatform::~OnlinePlatform() { Stop(); }

void OnlinePlatform::Stop() {
    // Null when a server address was given; curl_ exists either way.
    if (embedded_) embedded_->Stop();
    curl_.Stop();
}

}  // namespace tabby
