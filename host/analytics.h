#pragma once
// Where analytics events go. The game records events by name only, and nothing comes back.

#include <string_view>

namespace tabby {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void RecordEvent(std::string_view name) = 0;
};

}  // namespace tabby
