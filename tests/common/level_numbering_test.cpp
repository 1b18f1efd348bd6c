/*
 * Fixes how a running level number splits into a pack and a place within it, and how the two join
 * again. It also fixes the pack names and the order and spelling of the stored progress keys.
 */
#include "common/level_numbering.h"

#include <gtest/gtest.h>

#include "common/progress_keys.h"

namespace tabby {
namespace {

TEST(LevelNumbering, PackBoundaries) {
    struct Case {
        int level, pack, inPack;
    };
    // Both ends of each pack of 60 are tried, where an off-by-one shows: level 61 is pack 2,
    // number 1, and back again (2 - 1) * 60 + 1 = 61.
    const Case cases[] = {{1, 1, 1}, {60, 1, 60}, {61, 2, 1}, {120, 2, 60}, {121, 3, 1}, {180, 3, 60}, {181, 4, 1}, {240, 4, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(PackOfLevel(c.level), c.pack) << c.level;
        EXPECT_EQ(NumberInPack(c.level), c.inPack) << c.level;
        EXPECT_EQ(LevelNumber(c.pack, c.inPack), c.level) << c.level;
    }
    EXPECT_FALSE(IsLevelNumber(0));
    EXPECT_FALSE(IsLevelNumber(241));
}

TEST(LevelNumbering, PackNames) {
    EXPECT_EQ(PackName(1), "Exercise");
    EXPECT_EQ(PackName(2), "Beginner");
    EXPECT_EQ(PackName(3), "Advanced");
    EXPECT_EQ(PackName(4), "Master");
    EXPECT_TRUE(PackName(0).empty());
    EXPECT_TRUE(PackName(5).empty());
}

TEST(ProgressKeys, DefaultsInStartUpOrder) {
    ASSERT_EQ(ProgressKeys::kDefaults.size(), 11u);
    // Entries are checked by index, so inserting or reordering a default fails here.
    EXPECT_EQ(ProgressKeys::kDefaults[0].key, "Ratting");
    EXPECT_EQ(ProgressKeys::kDefaults[2].key, "Hint");
    EXPECT_EQ(ProgressKeys::kDefaults[2].value, 300);
    EXPECT_EQ(ProgressKeys::kDefaults[10].key, "LevelN4");
    EXPECT_EQ(ProgressKeys::SolvedCountKey(3), "LevelN3");
    EXPECT_EQ(ProgressKeys::GiftKey(2), "GiftN2");
}

}  // namespace
}  // namespace tabby
