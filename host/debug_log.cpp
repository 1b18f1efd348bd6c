/*
 * Keeps the newest entries in one deque, which the three log calls fill through Add and the
 * lookups scan from the oldest on. Once dropped, an entry is no longer found or counted.
 */
#include "host/debug_log.h"

#include <algorithm>
#include <cstdio>

namespace tabby {

void DebugLog::Log(std::string text) { Add(LogLevel::Message, std::move(text)); }
void DebugLog::LogWarning(std::string text) { Add(LogLevel::Warning, std::move(text)); }
void DebugLog::LogError(std::string text) { Add(LogLevel::Error, std::move(text)); }

void DebugLog::Add(LogLevel level, std::string text) {
    if (echo_) {
        const char* label = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // Has to print before the push below, which moves the text away.
        std::fprintf(stderr, "%s%s\n", label, text.c_str());
    }
    entries_.push_back({level, std::move(text)});
    // Each call adds one entry, so removing one is enough to hold the limit: the 10001st pushes
    // out the first.
    if (entries_.size() > kKeptEntries) entries_.pop_front();
}

bool DebugLog::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool DebugLog::ContainsPart(std::string_view part, LogLevel level) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text.find(part) != std::string::npos; });
}

std::size_t DebugLog::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace tabby
