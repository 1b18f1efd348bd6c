#include "server/page_cache.h"

namespace tabby::server {

std::optional<std::string> PageCache::Find(const std::string& key, const PageStamp& stamp) {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(key);
    if (it == pages_.end() || !(it->second.stamp == stamp)) return std::nullopt;
    return it->second.body;
}

void PageCache::Store(const std::string& key, const PageStamp& stamp, const std::string& body) {
    std::lock_guard lock(mutex_);
    if (pages_.size() >= capacity_ && !pages_.count(key)) pages_.clear();
    pages_[key] = Page{stamp, body};
}

}  // namespace tabby::server
