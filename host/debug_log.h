#pragma once
// The developer log: message, warning and error, kept in memory so tests can read it back,
// optionally echoed to stderr.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace tabby {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Message;
    std::string text;
};

class DebugLog {
public:
    // Oldest entries are dropped beyond this many, so a long session does not grow forever.
    static constexpr std::size_t kKeptEntries = 10000;

    void Log(std::string text);
    void LogWarning(std::string text);
    void LogError(std::string text);

    const std::deque<LogEntry>& entries() const { return entries_; }
    // True when an entry of that level holds `text` exactly.
    bool Contains(std::string_view text, LogLevel level = LogLevel::Message) const;
    // True when an entry of that level has `part` somewhere in its text.
    bool ContainsPart(std::string_view part, LogLevel level) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

    void SetEcho(bool echoToStderr) { echo_ = echoToStderr; }

private:
    void Add(LogLevel level, std::string text);

    std::deque<LogEntry> entries_;
    bool echo_ = false;
};

}  // namespace tabby
