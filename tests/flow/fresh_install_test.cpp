// A first start on a fresh device, seen through the menus.
#include <string>

#include "common/progress_keys.h"
#include "host/ui_graphics.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// Child `i` of level button n: 0 current mark, 1 solved mark, 2 label, 3 lock, 4 number.
GameObject* ButtonPart(const GameScenario& game, int level, int part) {
    // Levels are numbered across the packs, from Level_1 to Level_240. A missing button is
    // reported by Find, but its null result is still used here, so pass only levels that exist.
    return game.Find("Level_" + std::to_string(level))->transform()->GetChild(part)->gameObject();
}
bool LockMarkerShown(const GameScenario& game, int level) {
    // The marker is the lock's first child. Its own switch is read, not its visibility, so the
    // answer also holds for lists that are not on screen.
    return ButtonPart(game, level, 3)->transform()->GetChild(0)->gameObject()->activeSelf();
}

class FreshInstall : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    GameScenario game;
};

TEST_F(FreshInstall, WritesTheElevenProgressKeysAndBothSwitches) {
    // The expected values come from the game's own table of defaults; the literal 300 below also
    // pins the starting coins.
    for (const auto& entry : ProgressKeys::kDefaults) {
        ASSERT_TRUE(game.store.HasKey(entry.key)) << entry.key;
        EXPECT_EQ(game.store.GetInt(entry.key), entry.value) << entry.key;
    }
    EXPECT_EQ(game.Coins(), 300);
    EXPECT_EQ(game.store.GetInt("Music"), 1);
    EXPECT_EQ(game.store.GetInt("Sound"), 1);
    EXPECT_TRUE(game.Shown("StartScreen"));
    EXPECT_FALSE(game.Shown("PackMenu"));
}

TEST_F(FreshInstall, PackMenuShowsNoProgress) {
    // The fade has to run out before the screens are asked which of them is shown.
    game.TapAndFade("BtnMenu");
    ASSERT_TRUE(game.Shown("PackMenu"));
    EXPECT_FALSE(game.Shown("StartScreen"));
    const char* names[] = {"Exercise", "Beginner", "Advanced", "Master"};
    for (int pack = 1; pack <= 4; ++pack) {
        Transform* button = game.Find("BtnPack" + std::to_string(pack))->transform();
        EXPECT_EQ(button->Find("Name")->gameObject()->GetComponent<Text>()->text, names[pack - 1]);
        EXPECT_EQ(button->Find("Count")->gameObject()->GetComponent<Text>()->text, "0/60");
    }
    EXPECT_EQ(game.TextOf("AmountStar"), "0");
}

TEST_F(FreshInstall, EveryListOpensLevelOneAndLocksTheRest) {
    game.TapAndFade("BtnMenu");
    // Pack 2 rather than 1, so that a list picked by a fixed or shifted index would be noticed.
    game.TapAndFade("BtnPack2");
    ASSERT_TRUE(game.Shown("LevelSelect"));
    EXPECT_TRUE(game.Shown("LevelList2"));
    EXPECT_FALSE(game.Shown("LevelList1"));
    EXPECT_EQ(game.TextOf("TextLevel"), "Beginner");

    for (int pack = 1; pack <= 4; ++pack) {
        // Pack 2 starts at level 61 and pack 4 at 181.
        int first = 60 * (pack - 1) + 1;
        // All four lists are checked through activeSelf, though only the second one is open.
        EXPECT_TRUE(ButtonPart(game, first, 0)->activeSelf()) << "current mark on level " << first;
        EXPECT_FALSE(ButtonPart(game, first, 3)->activeSelf()) << "level " << first << " is open";
        for (int j = 2; j <= 60; ++j) {
            int level = first + j - 1;
            EXPECT_TRUE(ButtonPart(game, level, 3)->activeSelf()) << "level " << level << " is locked";
            EXPECT_FALSE(ButtonPart(game, level, 0)->activeSelf()) << level;
            EXPECT_FALSE(ButtonPart(game, level, 1)->activeSelf()) << level;
            // Every eighth button from the sixth on; the next would be 62, past the end of the
            // pack. In pack 2 the first marker is on level 66.
            bool marker = j == 6 || j == 14 || j == 22 || j == 30 || j == 38 || j == 46 || j == 54;
            EXPECT_EQ(LockMarkerShown(game, level), marker) << "lock marker of level " << level;
        }
    }
}

TEST_F(FreshInstall, LabelsCountWithinThePackAndNumbersAcrossPacks) {
    // Needs no menu opened, because Start returns only once the level buttons are built.
    for (int pack = 1; pack <= 4; ++pack) {
        for (int j = 1; j <= 60; ++j) {
            int level = 60 * (pack - 1) + j;
            // Padded to two digits and the same in each pack: level 66 is labelled 06 but numbered
            // 66.
            std::string label = (j < 10 ? "0" : "") + std::to_string(j);
            EXPECT_EQ(ButtonPart(game, level, 2)->GetComponent<Text>()->text, label);
            EXPECT_EQ(ButtonPart(game, level, 4)->GetComponent<Text>()->text, std::to_string(level));
        }
    }
}

TEST_F(FreshInstall, TheListOpensOnItsFirstPage) {
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack1");
    // The content is moved sideways to turn pages, so an offset of 0 is the first one.
    EXPECT_FLOAT_EQ(game.Find("Content1")->transform()->localPosition().x, 0);
}

}  // namespace
}  // namespace tabby::testing
