#pragma once
// Thrown by the runtime when game code breaks an authored-data rule (a child index out of
// range, a missing parameter). The runtime catches it at the edge of every callback, writes
// it to the debug log and goes on with the next callback: the operation ends, what it did
// so far stays.

#include <stdexcept>
#include <string>

namespace tabby {

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tabby
