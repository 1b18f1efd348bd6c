// Downloads through a file in the persistent data folder.
#include <utility>

#include "common/base64.h"
#include "host/runtime.h"
#include "online/MyKilnManager.h"

namespace tabby {

std::string MyKilnManager::getCachedWWW(DataFolder& folder, std::string_view url, std::string_view fileID,
                                        std::string& fileUrl) {
    // Downloads without an id share the single name "temp", so each one writes to the same file.
    // fileUrl is an output: it receives the path to which DownloadRoutine later writes the bytes,
    // while the return value is the address to fetch.
    std::string_view name = fileID.empty() ? std::string_view("temp") : fileID;
    fileUrl = folder.persistentDataPath() + "/" +
              EncodeBase64(std::vector<std::uint8_t>(name.begin(), name.end()));
    if (folder.Exists(fileUrl)) folder.Delete(fileUrl);
    if (folder.Exists(fileUrl)) return "file://" + fileUrl;
    return std::string(url);
}

void MyKilnManager::DownloadOrCache(std::string url, std::string fileID, std::function<void(const WebRequest&)> www) {
    runtime().log().Log("DownloadOrCache");
    StartCoroutine(DownloadRoutine(std::move(url), std::move(fileID), std::move(www)));
}

Routine MyKilnManager::DownloadRoutine(std::string url, std::string fileID, std::function<void(const WebRequest&)> www) {
    DataFolder& folder = runtime().services().Get<DataFolder>();
    std::string fileUrl;
    std::shared_ptr<const WebRequest> request =
        runtime().services().Get<WebDownloader>().Get(getCachedWWW(folder, url, fileID, fileUrl));
    // The condition holds its own shared pointer, so the request stays alive while the coroutine
    // is suspended.
    co_await WaitUntil{[request] { return request->isDone; }};
    // Runs for failed downloads too, so the receiver must look at error before using the bytes. It
    // also runs before the file is written, so it cannot count on finding the file there.
    if (www) www(*request);
    if (request->error.empty() && !folder.WriteAllBytes(fileUrl, request->bytes)) {
        runtime().log().LogWarning("Could not keep the download in " + fileUrl);
    }
}

}  // namespace tabby
