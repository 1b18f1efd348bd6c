#pragma once
// Analytics kept on the device: every event is appended as one JSON line to a file, and the
// events of this run are kept in memory.

#include <string>
#include <vector>

#include "common/result.h"
#include "host/analytics.h"
#include "host/wall_clock.h"

namespace tabby {

class FileAnalyticsSink : public AnalyticsSink {
public:
    // The file is created when the first event arrives; its folder must exist.
    FileAnalyticsSink(std::string path, const WallClock& clock);

    // Appends {"event": name, "ticks": local wall-clock ticks}.
    void RecordEvent(std::string_view name) override;

    const std::vector<std::string>& events() const { return events_; }
    const std::string& path() const { return path_; }
    // How the last write went; a failed one is tried again with the next event.
    const Result<void>& lastResult() const { return lastResult_; }

private:
    std::string path_;
    const WallClock& clock_;
    std::vector<std::string> events_;
    Result<void> lastResult_;
};

}  // namespace tabby
