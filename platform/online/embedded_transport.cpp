/*
 * Answers API calls from a server::Service in the same process. Send queues each call as a job for
 * the workers and as a deadline for the watch thread, both tied to one Delivery. Whichever thread
 * reaches Deliver first posts its answer to the main thread, and the other's is discarded. mutex_
 * guards the jobs, the deadlines and the stop flag.
 */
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
                                                                    std::chrono::milliseconds totalTimeout,
                                                                    const server::ServiceOptions& options) {
    // Exceptions from opening the storage or the service end here as an Error, so callers check
    // the Result. The plain new is needed because the constructor is private, out of reach of
    // make_unique.
    try {
        server::sqlite::SqliteOptions storage;
        storage.path = databasePath;
        auto service = std::make_unique<server::Service>(std::make_unique<server::sqlite::SqliteStorage>(storage),
                                                         options);
        return std::unique_ptr<EmbeddedTransport>(new EmbeddedTransport(std::move(service), mainThread, totalTimeout));
    } catch (const std::exception& e) {
        return Error{"the game's own backend could not open " + databasePath + ": " + e.what()};
    }
}

EmbeddedTransport::EmbeddedTransport(std::unique_ptr<server::Service> service, MainThreadQueue& mainThread,
                                     std::chrono::milliseconds totalTimeout)
    : service_(std::move(service)), mainThread_(mainThread), totalTimeout_(totalTimeout) {
    for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
    watch_ = std::thread([this] { WatchDeadlines(); });
}

EmbeddedTransport::~EmbeddedTransport() { Stop(); }

void EmbeddedTransport::Stop() {
    {
        // Setting the flag under the lock means a thread about to wait cannot miss the stop. The
        // joins come after the lock is released, since the threads need it to leave their waits.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        deadlines_.clear();
    }
    wake_.notify_all();
    deadline_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    if (watch_.joinable()) watch_.join();
}

void EmbeddedTransport::Send(ApiCall call, std::function<void(ApiAnswer)> done) {
    auto delivery = std::make_shared<Delivery>();
    delivery->done = std::move(done);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back({std::move(call), delivery});
        // The map holds a weak reference, so an answered call can be freed before its deadline
        // comes up.
        deadlines_.emplace(Clock::now() + totalTimeout_, delivery);
    }
    wake_.notify_one();
    deadline_.notify_one();
}

void EmbeddedTransport::Deliver(const std::shared_ptr<Delivery>& delivery, ApiAnswer answer) {
    // exchange returns the old value: the first caller gets false and goes on, a second gets true
    // and leaves. No lock is taken here, which matters because WatchDeadlines calls this while
    // holding mutex_.
    if (delivery->answered.exchange(true)) return;
    mainThread_.Post([delivery, answer = std::move(answer)]() mutable { delivery->done(std::move(answer)); });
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
        if (job.delivery->answered) continue;  // timed out while it waited
        // Runs without the lock, so both workers can be in Handle at once. A timeout does not
        // cancel a call that has got this far: it runs to its end, and only its answer is dropped.
        server::Response response = service_->Handle({"POST", job.call.path, job.call.authorization, job.call.body, ""});
        ApiAnswer answer;
        answer.status = response.status;
        answer.body = std::move(response.body);
        Deliver(job.delivery, std::move(answer));
    }
}

void EmbeddedTransport::WatchDeadlines() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (deadlines_.empty()) {
            deadline_.wait(lock);
            continue;
        }
        // The multimap is ordered by time, so the first entry is the next due. With a 500 ms
        // timeout, a call sent at 0 is due at 500; waking at 200 for a new call just leads back to
        // waiting.
        auto first = deadlines_.begin();
        if (Clock::now() < first->first) {
            deadline_.wait_until(lock, first->first);
            continue;
        }
        std::shared_ptr<Delivery> delivery = first->second.lock();
        deadlines_.erase(first);
        // The delivery is already gone, so its call needs no timeout.
        if (!delivery) continue;
        ApiAnswer answer;
        answer.timedOut = true;
        answer.failure = "the game's own backend did not answer in " + std::to_string(totalTimeout_.count()) + " ms";
        Deliver(delivery, std::move(answer));
    }
}

}  // namespace tabby
