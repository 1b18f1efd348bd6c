// The progress keys: start-up defaults, the wipe and unlock-all switches, and reading counts
// that a restored backup brought in out of range.
#include "flow/progress.h"

#include <gtest/gtest.h>

#include "common/progress_keys.h"
#include "platform/storage/memory_settings_store.h"

namespace tabby {
namespace {

TEST(ProgressStartup, WritesEachMissingDefaultAndSavesIt) {
    MemorySettingsStore store;
    Progress::RunStartup(store, false, false);
    // The fallback of -1 tells a missing key from a default of 0 that was really written.
    for (const auto& entry : ProgressKeys::kDefaults) EXPECT_EQ(store.GetInt(entry.key, -1), entry.value) << entry.key;
    EXPECT_EQ(store.values().size(), 11u);
    EXPECT_EQ(store.flushCount(), 11);
}

// Only a key's absence counts, not its value: a Hint of 0 stays, and so does a count of 75, which
// is beyond a pack's 60. Each default written is flushed separately, so two existing keys leave 11
// - 2 = 9 flushes.
TEST(ProgressStartup, KeepsEveryKeyThatExistsWhateverItHolds) {
    MemorySettingsStore store;
    store.SetInt("Hint", 0);
    store.SetInt("LevelN2", 75);
    Progress::RunStartup(store, false, false);
    EXPECT_EQ(store.GetInt("Hint"), 0);
    EXPECT_EQ(store.GetInt("LevelN2"), 75);
    EXPECT_EQ(store.flushCount(), 9);
}

// Music and the device key have no start-up default and stay gone, while LevelN1 and Hint return
// with theirs. The wipe therefore has to run before the defaults are written.
TEST(ProgressStartup, TheWipeRemovesTheKeysOfEveryPart) {
    MemorySettingsStore store;
    store.SetInt("Music", 0);
    store.SetInt("IsLoggedOnKilnDevice", 1);
    store.SetInt("LevelN1", 12);
    Progress::RunStartup(store, /*wipeAll=*/true, false);
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_FALSE(store.HasKey("IsLoggedOnKilnDevice"));
    EXPECT_EQ(store.GetInt("LevelN1"), 0);
    EXPECT_EQ(store.GetInt("Hint"), 300);
}

// Unlocking comes last, or the wipe and the defaults would undo it. The gift key ends at 0 here
// because of the wipe, as the second store shows by keeping its 14.
TEST(ProgressStartup, UnlockAllMarksEveryPackSolvedAfterTheWipeAndDefaults) {
    MemorySettingsStore store;
    store.SetInt("GiftN3", 14);
    Progress::RunStartup(store, /*wipeAll=*/true, /*unlockAll=*/true);
    for (int pack = 1; pack <= 4; ++pack) EXPECT_EQ(Progress::SolvedCount(store, pack), 60);
    EXPECT_EQ(store.GetInt("GiftN3"), 0);
    EXPECT_EQ(Progress::StarTotal(store), 240);

    MemorySettingsStore kept;
    kept.SetInt("GiftN3", 14);
    Progress::RunStartup(kept, false, /*unlockAll=*/true);
    EXPECT_EQ(kept.GetInt("GiftN3"), 14) << "unlock-all leaves the gift keys";
}

TEST(ProgressCounts, AreReadIntoTheRangeOfALevelList) {
    MemorySettingsStore store;
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {37, 37}, {60, 60}, {61, 60}, {1000, 60}};
    for (auto [stored, read] : cases) {
        store.SetInt("LevelN3", stored);
        EXPECT_EQ(Progress::SolvedCount(store, 3), read) << stored;
    }
    // Each count is limited before it is used: 75 reads as 60 and -4 as 0, so the total is 60 + 0
    // + 10 + 0 = 70, where the raw values would give 81. Pack 1 then counts as full and pack 2 as
    // empty, so play now picks level 61.
    store.SetInt("LevelN1", 75);
    store.SetInt("LevelN2", -4);
    store.SetInt("LevelN3", 10);
    store.SetInt("LevelN4", 0);
    EXPECT_EQ(Progress::StarTotal(store), 70);
    EXPECT_EQ(PlayNowLevel(Progress::AllSolvedCounts(store)), 61);
}

}  // namespace
}  // namespace tabby
