#pragma once
// The one writer. Calls from many threads queue their work; a single thread runs a batch
// of them in one transaction, each inside its own savepoint so a failing call undoes only
// itself, commits once, and only then answers every caller. One commit (and one fsync)
// per batch is what lets many writers share a durable database without lock errors.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "server/sqlite/connection.h"

namespace tabby::server::sqlite {

class WriteQueue {
public:
    WriteQueue(std::unique_ptr<Connection> connection, size_t max_batch);
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;
    // Finishes every queued call before it returns.
    ~WriteQueue();

    // Runs `work` on the writer connection and returns once its change is committed.
    template <class Work>
    auto Run(Work&& work) -> std::invoke_result_t<Work&, Connection&> {
        using Value = std::invoke_result_t<Work&, Connection&>;
        if constexpr (std::is_void_v<Value>) {
            Submit([&](Connection& c) { work(c); });
        } else {
            std::optional<Value> result;
            Submit([&](Connection& c) { result.emplace(work(c)); });
            return std::move(*result);
        }
    }

private:
    struct Job {
        std::function<void(Connection&)> work;
        std::promise<void> done;
    };

    void Submit(std::function<void(Connection&)> work);
    void Loop();
    void RunBatch(std::deque<Job*>& batch);

    std::unique_ptr<Connection> connection_;
    size_t max_batch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tabby::server::sqlite
