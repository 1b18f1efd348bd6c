#include "platform/online/online_platform.h"

#include <utility>

#include "host/runtime.h"

namespace tabby {

Result<std::unique_ptr<OnlinePlatform>> OnlinePlatform::Start(Runtime& runtime, const OnlineOptions& options) {
    Result<std::string> deviceId = FileDeviceIdentity::LoadOrCreate(options.dataDir);
    if (!deviceId) return Error{deviceId.error()};
    std::unique_ptr<EmbeddedTransport> embedded;
    if (options.serverUrl.empty()) {
        auto opened = EmbeddedTransport::Open(options.dataDir + "/server.sqlite", runtime.mainThread());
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
    services.Provide<WebDownloader>(online.get());
    return online;
}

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
    if (embedded_) embedded_->Stop();
    curl_.Stop();
}

std::shared_ptr<const WebRequest> OnlinePlatform::Get(std::string url) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    curl_.Download(std::move(url), [request](ApiAnswer answer) {
        if (answer.status == 0) {
            request->error = answer.failure.empty() ? "the download failed" : answer.failure;
        } else {
            request->bytes.assign(answer.body.begin(), answer.body.end());
        }
        request->isDone = true;
    });
    return request;
}

}  // namespace tabby
