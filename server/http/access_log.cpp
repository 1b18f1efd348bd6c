#include "server/http/access_log.h"

#include <cstdio>
#include <string>

namespace tabby::server {

namespace {

// Lines are also handed on once this much is waiting.
constexpr size_t kFlushBytes = 64 * 1024;

// A JSON string. Bytes outside printable ASCII are written as \u00XX, so any path a client
// sends still makes a valid line.
void AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

}  // namespace

AccessLog::~AccessLog() {
    if (!out_) return;
    std::unique_lock lock(mutex_);
    Flush(lock);
}

void AccessLog::Write(const AccessRecord& record) {
    if (!out_) return;
    // Written by hand: this runs for every request, and a generic JSON value costs more.
    // The line is built in a buffer of this thread's, which keeps its capacity.
    thread_local std::string text;
    text.assign("{\"time_ms\":");
    text += std::to_string(record.time_ms);
    text += ",\"remote\":";
    AppendString(text, record.remote);
    text += ",\"method\":";
    AppendString(text, record.method);
    text += ",\"path\":";
    AppendString(text, record.path);
    char numbers[96];
    int length = std::snprintf(numbers, sizeof(numbers), ",\"status\":%d,\"bytes\":%zu", record.status, record.bytes);
    text.append(numbers, static_cast<size_t>(length));
    if (record.duration_ms >= 0) {
        length = std::snprintf(numbers, sizeof(numbers), ",\"duration_ms\":%.3f", record.duration_ms);
        text.append(numbers, static_cast<size_t>(length));
    }
    text += "}\n";
    auto now = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    pending_ += text;
    if (pending_.size() >= kFlushBytes || now - last_flush_ >= kFlushEvery) {
        last_flush_ = now;
        Flush(lock);
    }
}

void AccessLog::FlushIfDue() {
    if (!out_) return;
    auto now = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    if (pending_.empty() || now - last_flush_ < kFlushEvery) return;
    last_flush_ = now;
    Flush(lock);
}

void AccessLog::Flush(std::unique_lock<std::mutex>& lock) {
    // Taken before mutex_ is let go, so batches reach the stream in the order they were gathered.
    std::lock_guard write_lock(write_mutex_);
    writing_.swap(pending_);
    lock.unlock();
    std::fwrite(writing_.data(), 1, writing_.size(), out_);
    std::fflush(out_);
    writing_.clear();
}

}  // namespace tabby::server
