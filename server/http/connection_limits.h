#pragma once
// Caps on open connections, overall and per client address. A connection over either cap
// is closed as soon as it is accepted, so one address cannot take every socket we have.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tabby::server {

class ConnectionLimits {
public:
    ConnectionLimits(size_t max_total, size_t max_per_address)
        : max_total_(max_total), max_per_address_(max_per_address) {}

    // Takes a place for one connection from `address`; false when a cap is reached.
    bool Acquire(const std::string& address);
    // Gives back a place taken by Acquire.
    void Release(const std::string& address);

private:
    size_t max_total_;
    size_t max_per_address_;
    std::mutex mutex_;
    size_t total_ = 0;
    std::unordered_map<std::string, size_t> per_address_;
};

}  // namespace tabby::server
