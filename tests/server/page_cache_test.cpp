// The leaderboard page cache: a page is found only under its key and at the stamp it was
// made at, and a full cache starts again without losing the page being stored.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "server/page_cache.h"

namespace tabby::server {
namespace {

// The page's text, or nothing when the cache has none for this key and stamp.
std::optional<std::string> Found(const PageCache& cache, const std::string& key, PageStamp stamp) {
    std::shared_ptr<const std::string> page = cache.Find(key, stamp);
    if (!page) return std::nullopt;
    return *page;
}

TEST(PageCacheTest, APageIsFoundOnlyAtItsStampAndUnderItsKey) {
    PageCache cache(8);
    cache.Store("1:0:100", {3, 4}, "top");
    EXPECT_EQ(Found(cache, "1:0:100", {3, 4}), "top");
    EXPECT_EQ(Found(cache, "1:0:100", {4, 4}), std::nullopt);
    EXPECT_EQ(Found(cache, "1:0:100", {3, 5}), std::nullopt);
    EXPECT_EQ(Found(cache, "1:0:10", {3, 4}), std::nullopt);

    cache.Store("1:0:100", {4, 4}, "top, later");
    EXPECT_EQ(Found(cache, "1:0:100", {4, 4}), "top, later");
    EXPECT_EQ(Found(cache, "1:0:100", {3, 4}), std::nullopt);
}

TEST(PageCacheTest, AFullCacheStartsAgainAndKeepsTheNewPage) {
    PageCache cache(2);
    cache.Store("a", {1, 1}, "page a");
    cache.Store("b", {1, 1}, "page b");
    cache.Store("c", {1, 1}, "page c");
    EXPECT_EQ(Found(cache, "c", {1, 1}), "page c");
    EXPECT_EQ(Found(cache, "b", {1, 1}), std::nullopt);
}

}  // namespace
}  // namespace tabby::server
