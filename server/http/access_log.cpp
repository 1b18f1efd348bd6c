#include "server/http/access_log.h"

#include <nlohmann/json.hpp>

namespace tabby::server {

namespace {

// Lines are flushed at most this often, so a busy server does not pay a write per request.
constexpr auto kFlushEvery = std::chrono::milliseconds(200);

}  // namespace

AccessLog::~AccessLog() {
    if (out_) std::fflush(out_);
}

void AccessLog::Write(const AccessRecord& record) {
    if (!out_) return;
    nlohmann::json line = {{"time_ms", record.time_ms}, {"remote", record.remote}, {"method", record.method},
                           {"path", record.path},       {"status", record.status}, {"bytes", record.bytes}};
    if (record.duration_ms >= 0) line["duration_ms"] = record.duration_ms;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), out_);
    if (now - last_flush_ >= kFlushEvery) {
        std::fflush(out_);
        last_flush_ = now;
    }
}

}  // namespace tabby::server
