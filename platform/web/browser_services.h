#pragma once
// The platform services of the web build that the page provides: links open in a new tab,
// the device id lives in the browser's storage, downloads go through fetch.

#include <memory>
#include <string>

#include "host/device.h"
#include "host/links.h"
#include "host/web_request.h"

namespace tabby {

class FetchTransport;

class BrowserLinkOpener : public LinkOpener {
public:
    void OpenUrl(std::string_view url) override;
};

class BrowserDeviceIdentity : public DeviceIdentity {
public:
    // The id kept in the browser, or a new one kept from now on.
    BrowserDeviceIdentity();
    std::string deviceUniqueIdentifier() const override { return id_; }

private:
    std::string id_;
};

class FetchDownloader : public WebDownloader {
public:
    explicit FetchDownloader(FetchTransport& transport) : transport_(transport) {}
    std::shared_ptr<const WebRequest> Get(std::string url) override;

private:
    FetchTransport& transport_;
};

}  // namespace tabby
