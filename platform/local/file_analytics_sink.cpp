/*
 * Keeps each event name in memory, then opens the file, appends one line and closes it, so no
 * handle stays open between events.
 */
#include "platform/local/file_analytics_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

namespace tabby {

FileAnalyticsSink::FileAnalyticsSink(std::string path, const WallClock& clock) : path_(std::move(path)), clock_(clock) {}

void FileAnalyticsSink::RecordEvent(std::string_view name) {
    // Comes before the write, so the event stays in memory even if the file cannot be opened.
    events_.emplace_back(name);
    const nlohmann::json record{{"event", std::string(name)}, {"ticks", clock_.NowTicks()}};
    // Event names are game text; anything that is not UTF-8 is replaced rather than refused.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    if (file == nullptr) {
        lastResult_ = Error{"cannot open " + path_ + ": " + std::strerror(errno)};
        return;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Closing flushes the buffer, so a write error may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        lastResult_ = Error{"cannot write " + path_};
    } else {
        lastResult_ = {};
    }
}

}  // namespace tabby
