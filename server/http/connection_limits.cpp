/*
 * Counts open connections in total and per address; one mutex covers both check and increment, so
 * two accepts cannot share the last place.
 */
#include "server/http/connection_limits.h"

namespace tabby::server {

bool ConnectionLimits::Acquire(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (total_ >= max_total_) return false;
    size_t& open = per_address_[address];
    if (open >= max_per_address_) return false;
    ++open;
    ++total_;
    return true;
}

void ConnectionLimits::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = per_address_.find(address);
    if (it == per_address_.end()) return;
    --total_;
    // At zero the address leaves the map.
    if (--it->second == 0) per_address_.erase(it);
}

}  // namespace tabby::server
