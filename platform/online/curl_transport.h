#pragma once
// HTTP with libcurl on one worker thread: backend calls to a tabby-server (http or https) and
// downloads of any URL (http, https or file). Every transfer has a connect and a total
// timeout, and an answer size limit; a timeout or an oversized answer is an answer like any
// other, with its failure said. Answers are queued to the main thread.

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/web_request.h"
#include "platform/online/api_transport.h"

namespace tabby {

class MainThreadQueue;

struct CurlTimeouts {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{15000};
};

class CurlTransport : public ApiTransport, public WebDownloader {
public:
    // `serverUrl` is the tabby-server's address ("https://host:8443"); downloads need none.
    CurlTransport(std::string serverUrl, CurlTimeouts timeouts, MainThreadQueue& mainThread);
    ~CurlTransport() override;

    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override;
    std::shared_ptr<const WebRequest> Get(std::string url) override;
    // Abandons what is in flight; nothing is queued afterwards.
    void Stop();

private:
    struct Transfer {
        std::string url;
        std::string authorization;
        std::string body;
        bool post = false;
        std::function<void(ApiAnswer)> done;
    };
    void Enqueue(Transfer transfer);
    void Work();

    std::string serverUrl_;
    CurlTimeouts timeouts_;
    MainThreadQueue& mainThread_;
    void* multi_ = nullptr;  // the CURLM handle, used by the worker only (and its wake-up)
    std::mutex mutex_;
    std::deque<Transfer> waiting_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tabby
