#pragma once
// The backend in-process: the server library over a database file in the data folder, so a
// fresh install is online with nothing to start. Calls run on worker threads (a call waits
// for its write to be committed); answers are queued to the main thread. A call not answered
// within the total timeout (a stalled disk, say) is answered as timed out, and its late
// answer is dropped.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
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
                                                          std::chrono::milliseconds totalTimeout,
                                                          const server::ServiceOptions& options = {});
    ~EmbeddedTransport() override;

    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override;
    // Finishes the call in progress and drops the rest; nothing is queued afterwards.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    // One answer per call: the first of the real answer and the timeout is queued.
    struct Delivery {
        std::atomic<bool> answered{false};
        std::function<void(ApiAnswer)> done;
    };
    struct Job {
        ApiCall call;
        std::shared_ptr<Delivery> delivery;
    };

    EmbeddedTransport(std::unique_ptr<server::Service> service, MainThreadQueue& mainThread,
                      std::chrono::milliseconds totalTimeout);
    void Work();
    void WatchDeadlines();
    void Deliver(const std::shared_ptr<Delivery>& delivery, ApiAnswer answer);

    std::unique_ptr<server::Service> service_;
    MainThreadQueue& mainThread_;
    std::chrono::milliseconds totalTimeout_;
    std::mutex mutex_;
    std::condition_variable wake_;       // workers: a job or the stop
    std::condition_variable deadline_;   // the watch: an earlier deadline or the stop
    std::deque<Job> jobs_;
    std::multimap<Clock::time_point, std::weak_ptr<Delivery>> deadlines_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread watch_;
};

}  // namespace tabby
