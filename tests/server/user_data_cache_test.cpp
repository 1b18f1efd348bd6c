// The per-player reply cache: what it keeps within its byte budget, and what it drops.
#include <gtest/gtest.h>

#include "server/user_data_cache.h"

namespace tabby::server {
namespace {

// Fills small caches with replies of known size and checks which of them Find still returns. The
// tests build the cache from a total byte budget and a number of shards, and Store, Find and
// Forget work on player ids. The fill letter tells one stored reply from another.
std::string Body(size_t bytes, char fill) { return std::string(bytes, fill); }

TEST(UserDataCacheTest, DropsTheLeastRecentlyReadWhenTheBudgetIsSpent) {
    UserDataCache cache(100, 1);
    cache.Store(1, Body(40, 'a'));
    cache.Store(2, Body(40, 'b'));
    ASSERT_EQ(cache.Find(1), Body(40, 'a'));  // 1 is now the more recent
    // 40 + 40 + 40 is 120, over the budget of 100, so one reply must go.
    cache.Store(3, Body(40, 'c'));
    EXPECT_EQ(cache.Find(1), Body(40, 'a'));
    EXPECT_EQ(cache.Find(2), std::nullopt);
    EXPECT_EQ(cache.Find(3), Body(40, 'c'));
}

TEST(UserDataCacheTest, ReplacedAndForgottenRepliesGiveTheirBytesBack) {
    UserDataCache cache(100, 1);
    cache.Store(1, Body(90, 'a'));
    cache.Store(1, Body(10, 'b'));
    // Fits exactly, 10 + 90, if replacing gave back the first 90 bytes.
    cache.Store(2, Body(90, 'c'));
    EXPECT_EQ(cache.Find(1), Body(10, 'b'));
    EXPECT_EQ(cache.Find(2), Body(90, 'c'));

    cache.Forget(2);
    EXPECT_EQ(cache.Find(2), std::nullopt);
    cache.Store(3, Body(90, 'd'));
    EXPECT_EQ(cache.Find(1), Body(10, 'b'));
    EXPECT_EQ(cache.Find(3), Body(90, 'd'));
}

TEST(UserDataCacheTest, AReplyOverTheBudgetIsNotKeptAndDoesNotLeaveTheOldOne) {
    UserDataCache cache(100, 1);
    cache.Store(1, Body(10, 'a'));
    cache.Store(1, Body(101, 'b'));
    EXPECT_EQ(cache.Find(1), std::nullopt);
}

TEST(UserDataCacheTest, PlayersInOtherShardsDoNotCrowdEachOtherOut) {
    UserDataCache cache(200, 2);  // 100 bytes for odd players, 100 for even
    cache.Store(1, Body(90, 'a'));
    cache.Store(2, Body(90, 'b'));
    EXPECT_EQ(cache.Find(1), Body(90, 'a'));
    EXPECT_EQ(cache.Find(2), Body(90, 'b'));
    // Player 4 shares the even shard with 2, where 90 + 90 passes 100; player 1 is untouched.
    cache.Store(4, Body(90, 'c'));
    EXPECT_EQ(cache.Find(1), Body(90, 'a'));
    EXPECT_EQ(cache.Find(2), std::nullopt);
}

}  // namespace
}  // namespace tabby::server
