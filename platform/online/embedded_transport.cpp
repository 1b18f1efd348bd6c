#include "platform/online/embedded_transport.h"

#include <exception>
#include <utility>

#include "host/main_thread_queue.h"
#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"

namespace tabby {

namespace {

// Two workers, so a slow write never holds up a read behind it.
constexpr int kWorkers = 2;

}  // namespace

Result<std::unique_ptr<EmbeddedTransport>> EmbeddedTransport::Open(const std::string& databasePath,
                                                                    MainThreadQueue& mainThread,
                                                                    const server::ServiceOptions& options) {
    try {
        server::sqlite::SqliteOptions storage;
        storage.path = databasePath;
        auto service = std::make_unique<server::Service>(std::make_unique<server::sqlite::SqliteStorage>(storage),
                                                         options);
        return std::unique_ptr<EmbeddedTransport>(new EmbeddedTransport(std::move(service), mainThread));
    } catch (const std::exception& e) {
        return Error{"the game's own backend could not open " + databasePath + ": " + e.what()};
    }
}

EmbeddedTransport::EmbeddedTransport(std::unique_ptr<server::Service> service, MainThreadQueue& mainThread)
    : service_(std::move(service)), mainThread_(mainThread) {
    for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
}

EmbeddedTransport::~EmbeddedTransport() { Stop(); }

void EmbeddedTransport::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

void EmbeddedTransport::Send(ApiCall call, std::function<void(ApiAnswer)> done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back({std::move(call), std::move(done)});
    }
    wake_.notify_one();
}

void EmbeddedTransport::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        server::Response response = service_->Handle({"POST", job.call.path, job.call.authorization, job.call.body, ""});
        ApiAnswer answer;
        answer.status = response.status;
        answer.body = std::move(response.body);
        mainThread_.Post([done = std::move(job.done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
    }
}

}  // namespace tabby
