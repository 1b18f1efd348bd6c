#pragma once
// Backend calls and downloads with the browser's fetch(), to the tabby-server that served the
// page (same origin) unless an address is given. Nothing waits: fetch answers between frames
// and the answer is queued to the start of the next one, as on the desktop. Every call has a
// time limit; running out of it is an answer like any other.

#include <functional>
#include <map>
#include <string>

#include "platform/online/api_transport.h"

namespace tabby {

class MainThreadQueue;

class FetchTransport : public ApiTransport {
public:
    FetchTransport(std::string serverUrl, int timeoutMs, MainThreadQueue& mainThread);
    ~FetchTransport() override;

    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override;
    void Download(std::string url, std::function<void(ApiAnswer)> done);
    // Told once, the first time the page is found offline: a call that got no answer at all,
    // or the browser saying that the network has gone (NoteOffline).
    void SetOnOffline(std::function<void()> onOffline) { onOffline_ = std::move(onOffline); }
    void NoteOffline();

    // The page's answer to request `id` (tabby_fetch_done).
    void Finish(int id, ApiAnswer answer);

private:
    void Start(const std::string& url, const std::string& authorization, const std::string& body, bool post,
               std::function<void(ApiAnswer)> done);

    std::string serverUrl_;
    int timeoutMs_;
    MainThreadQueue& mainThread_;
    int next_ = 1;
    std::map<int, std::function<void(ApiAnswer)>> waiting_;
    std::function<void()> onOffline_;
    bool toldOffline_ = false;
};

}  // namespace tabby
