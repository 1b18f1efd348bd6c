#pragma once
// One JSON line per request: when, from where, what, the outcome and how long it took.
// Bodies and headers are never written, so no token or key reaches the log.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace tabby::server {

struct AccessRecord {
    int64_t time_ms = 0;
    std::string_view remote;
    std::string_view method;
    std::string_view path;
    int status = 0;
    size_t bytes = 0;
    double duration_ms = -1;  // below zero: not known
};

class AccessLog {
public:
    // Lines are handed to the stream at most this often (or once 64 KB wait), so a busy
    // server does not pay a write per request.
    static constexpr std::chrono::milliseconds kFlushEvery{200};

    // Null writes nothing. The stream stays owned by the caller.
    explicit AccessLog(std::FILE* out) : out_(out) {}
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Write(const AccessRecord& record);
    // Hands on what has waited kFlushEvery or longer. The server calls it on a timer, so the
    // last lines of a burst reach the stream while the server is quiet, not at the next request.
    void FlushIfDue();

private:
    // Hands the lines gathered so far to the stream. The caller holds mutex_.
    void Flush(std::unique_lock<std::mutex>& lock);

    std::FILE* out_;
    // Every I/O thread appends here, so the lock is held for a copy only; writing to the
    // stream happens under write_mutex_, outside it.
    std::mutex mutex_;
    std::string pending_;
    std::chrono::steady_clock::time_point last_flush_{};
    std::mutex write_mutex_;
    std::string writing_;  // guarded by write_mutex_; keeps its capacity between flushes
};

}  // namespace tabby::server
