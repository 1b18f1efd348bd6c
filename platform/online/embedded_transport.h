#pragma once
// The backend in-process: the server library over a database file in the data folder, so a
// fresh install is online with nothing to start. Calls run on worker threads (a call waits
// for its write to be committed); answers are queued to the main thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"
#include "platform/online/api_transport.h"
#include "server/service_options.h"

namespace tabby {

class MainThreadQueue;

namespace server {
class Service;
}  // namespace server

class EmbeddedTransport : public ApiTransport {
public:
    // Opens (or creates) the database; fails with the storage's message. The game leaves the
    // options at their defaults, so the operator API stays off.
    static Result<std::unique_ptr<EmbeddedTransport>> Open(const std::string& databasePath, MainThreadQueue& mainThread,
                                                          const server::ServiceOptions& options = {});
    ~EmbeddedTransport() override;

    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override;
    // Finishes the call in progress and drops the rest; nothing is queued afterwards.
    void Stop();

private:
    EmbeddedTransport(std::unique_ptr<server::Service> service, MainThreadQueue& mainThread);
    void Work();

    struct Job {
        ApiCall call;
        std::function<void(ApiAnswer)> done;
    };

    std::unique_ptr<server::Service> service_;
    MainThreadQueue& mainThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace tabby
