/*
 * Keeps one finished page per key and hands it out only while its stamp equals the caller's; an
 * outdated page stays until it is overwritten or the cache is cleared.
 */
#include "server/page_cache.h"

#include <mutex>

namespace tabby::server {

std::shared_ptr<const std::string> PageCache::Find(const std::string& key, const PageStamp& stamp) const {
    std::shared_lock lock(mutex_);
    auto it = pages_.find(key);
    if (it == pages_.end() || !(it->second.stamp == stamp)) return nullptr;
    return it->second.body;
}

void PageCache::Store(const std::string& key, const PageStamp& stamp, const std::string& body) {
    auto shared = std::make_shared<const std::string>(body);
    std::lock_guard lock(mutex_);
    // A new key arriving at capacity empties the whole cache: with capacity 2 holding a and b,
    // storing c leaves only c. Replacing an existing key clears nothing.
    if (pages_.size() >= capacity_ && !pages_.count(key)) pages_.clear();
    pages_[key] = Page{stamp, std::move(shared)};
}

}  // namespace tabby::server
