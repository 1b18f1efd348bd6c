#include "server/http/access_log.h"

#include <cstdio>
#include <string>

namespace tabby::server {

namespace {

// Lines are flushed at most this often, so a busy server does not pay a write per request.
constexpr auto kFlushEvery = std::chrono::milliseconds(200);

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
    if (out_) std::fflush(out_);
}

void AccessLog::Write(const AccessRecord& record) {
    if (!out_) return;
    // Written by hand: this runs for every request, and a generic JSON value costs more.
    std::string text = "{\"time_ms\":" + std::to_string(record.time_ms) + ",\"remote\":";
    AppendString(text, record.remote);
    text += ",\"method\":";
    AppendString(text, record.method);
    text += ",\"path\":";
    AppendString(text, record.path);
    text += ",\"status\":" + std::to_string(record.status) + ",\"bytes\":" + std::to_string(record.bytes);
    if (record.duration_ms >= 0) {
        char duration[32];
        std::snprintf(duration, sizeof(duration), ",\"duration_ms\":%.3f", record.duration_ms);
        text += duration;
    }
    text += "}\n";
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), out_);
    if (now - last_flush_ >= kFlushEvery) {
        std::fflush(out_);
        last_flush_ = now;
    }
}

}  // namespace tabby::server
