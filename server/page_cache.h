#pragma once
// Finished leaderboard pages, reused while neither the statistic nor any profile has
// changed since they were made. The top of a board is read far more than it changes.

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace tabby::server {

struct PageStamp {
    uint64_t statistic_version = 0;
    uint64_t profile_version = 0;
    bool operator==(const PageStamp&) const = default;
};

class PageCache {
public:
    explicit PageCache(size_t capacity) : capacity_(capacity) {}
    // Null when there is no page for `key` made at `stamp`. Readers share the lock and take
    // a reference, so many threads reading one page never queue behind a copy of it.
    std::shared_ptr<const std::string> Find(const std::string& key, const PageStamp& stamp) const;
    void Store(const std::string& key, const PageStamp& stamp, const std::string& body);

private:
    struct Page {
        PageStamp stamp;
        std::shared_ptr<const std::string> body;
    };
    size_t capacity_;
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, Page> pages_;
};

}  // namespace tabby::server
