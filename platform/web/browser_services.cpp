/*
 * Passes links to the page, keeps a device id in browser storage, and turns transport answers into
 * request objects that the caller can poll.
 */
#include "platform/web/browser_services.h"

#include "platform/online/local_device.h"
#include "platform/web/browser.h"
#include "platform/web/browser_settings_store.h"
#include "platform/web/fetch_transport.h"

namespace tabby {
namespace {

constexpr const char* kDeviceKey = "tabby.device";

}  // namespace

void BrowserLinkOpener::OpenUrl(std::string_view url) { tabby_open_link(url.data(), static_cast<int>(url.size())); }

BrowserDeviceIdentity::BrowserDeviceIdentity() {
    const std::optional<std::string> kept = BrowserStorageLoad(kDeviceKey);
    // A stored value that is not a valid id is treated like a missing one and replaced below.
    if (kept && IsDeviceId(*kept)) {
        id_ = *kept;
        return;
    }
    id_ = NewDeviceId();
    BrowserStorageSave(kDeviceKey, id_);
}

std::shared_ptr<const WebRequest> FetchDownloader::Get(std::string url) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    // The callback shares ownership of the request, so it stays valid even if the caller drops its
    // pointer before the answer arrives.
    transport_.Download(std::move(url), [request](ApiAnswer answer) {
        if (answer.status < 200 || answer.status >= 300) {
            // Status 0 carries the transport's own failure text; a 404 becomes "HTTP 404".
            request->error = answer.status == 0 ? answer.failure : "HTTP " + std::to_string(answer.status);
        } else {
            request->bytes.assign(answer.body.begin(), answer.body.end());
        }
        // Set last, so that error or bytes are filled in by the time the request reads as done.
        request->isDone = true;
    });
    return request;
}

}  // namespace tabby
