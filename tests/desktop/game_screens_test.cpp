// The game's screens as the desktop build draws them (software renderer, read back), checked
// for what a player looks for, and a whole level played with SDL mouse events.

#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

// Drives the game to a screen through its own buttons and a drag along the solution, then judges
// the picture by shares: how much of an element is near a colour, or how much ink a text has. The
// order matters: first the taps and waits, then Shown, then Capture, because the measures read the
// captured picture. The bounds are loose shares, not exact pixels, so a small layout change
// passes. Texts, level numbers and progress are read from the game's objects and store_ instead.
TEST_F(GameScreens, StartScreenShowsTheTitleAndItsButtons) {
    ASSERT_TRUE(Shown("StartScreen"));
    Capture();
    EXPECT_GT(TextInk("StartScreen/Title/Name"), 0.05) << "the game's name is written";
    EXPECT_GT(ShareNearInElement("BtnPlayNow", kCoral, 0.15f), 0.4) << "the large play button";
    EXPECT_EQ(Find("BtnPlayNow/Label")->GetComponent<Text>()->text, "Play \u00b7 Level 1") << "it names its level";
    EXPECT_GT(ShareNearInElement("BtnPlayNow/Label", kWhite, 0.2f), 0.03) << "in white";
    EXPECT_GT(ShareNearInElement("BtnMenu/Label", kInk, 0.2f, 40), 0.03) << "the quieter levels button, in ink";
    EXPECT_GT(ShareNearInElement("HeroCat", kPink, 0.1f, 30), 0.002) << "the sleeping cat of the hero";
    EXPECT_GT(ShareNearInElement("BtnSettings", kCoral, 0.2f), 0.3) << "the settings gear";
}

TEST_F(GameScreens, PackMenuShowsFourPacksInTheirColours) {
    Tap("BtnMenu");
    ASSERT_TRUE(Shown("PackMenu"));
    Capture();
    // Packs are numbered from 1 and their colours from 0, so BtnPack1 is checked against kPacks[0]
    // and BtnPack4 against kPacks[3].
    for (int pack = 1; pack <= 4; ++pack) {
        EXPECT_GT(ShareNearInElement("BtnPack" + std::to_string(pack), kPacks[pack - 1], 0.15f), 0.3) << "pack " << pack;
    }
    EXPECT_GT(TextInk("BtnPack1/Count"), 0.03) << "the 0/60 count is written";
}

TEST_F(GameScreens, LevelListShowsTheCurrentLevelOpenAndTheRestLocked) {
    Tap("BtnMenu");
    Tap("BtnPack1");
    ASSERT_TRUE(Shown("LevelSelect"));
    Capture();
    EXPECT_GT(ShareNearInElement("Level_2", kMuted, 0.2f), 0.4) << "a locked level shows its lock tile";
    EXPECT_GT(ShareNearInElement("Level_20", kMuted, 0.2f), 0.4);
    // The upper bound gives the two checks above their meaning: a muted colour spread over the
    // whole list would pass them but fail here.
    EXPECT_LT(ShareNearInElement("Level_1", kMuted, 0.2f), 0.05) << "level 1 is open";
    EXPECT_GT(ShareNearInElement("Level_1", kCoral, 0, 40), 0.05) << "and marked current";
}

TEST_F(GameScreens, HalfDrawnPathIsInTheSkinsColourWithTheCatsHeadAtItsEnd) {
    PlayNow();
    DragMoves(2);  // three of the level's cells
    player_->Seconds(1);  // the cat walks to the path's head
    Capture();
    Manager& board = *Manager::Instance;
    // An ASSERT, since the lines below index cells 0 and 1 and the last one. Two moves give three
    // cells because the start cell counts too.
    ASSERT_EQ(board.BtnGrid.size(), 3u);
    const ScreenMapping m = runtime_.mapping();
    // Pixels per world unit: orthographicSize is half the height of the view, so a 960 pixel
    // screen with size 5 would give 960 / 10 = 96.
    const float unit = static_cast<float>(height_) / (2 * runtime_.mainCamera()->orthographicSize);
    const Vec2 head = m.WorldToScreen(board.transCat->position().xy());
    const Vec2 end = m.WorldToScreen(board.BtnGrid.back()->transform()->position().xy());
    EXPECT_NEAR(head.x, end.x, 1);
    EXPECT_NEAR(head.y, end.y, 1);
    EXPECT_GT(ShareNear(head, {unit * 0.4f, unit * 0.4f}, kPink, 30), 0.005) << "the head (pink inner ears) is drawn there";

    // The skin's channels run from 0 to 1, so each is scaled to a byte and rounded: 0.5 becomes
    // 127.5, then 128.
    const Rgb skin{static_cast<int>(std::lround(board.g1 * 255)), static_cast<int>(std::lround(board.g2 * 255)),
                   static_cast<int>(std::lround(board.g3 * 255))};
    // Between the start cell and the next one the body is drawn in the skin's colour.
    const Vec2 a = m.WorldToScreen(board.BtnGrid[0]->transform()->position().xy());
    const Vec2 b = m.WorldToScreen(board.BtnGrid[1]->transform()->position().xy());
    // Halfway between the two cell centres, so the sample sees the link between the cells and not
    // the cells themselves.
    const Vec2 joint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_GT(ShareNear(joint, {unit * 0.15f, unit * 0.15f}, skin, 30), 0.5) << "the connector's colour";
    // The last cell of the solution is not reached yet: no body there.
    const Vec2 free = m.WorldToScreen(board.ListObjHint.back()->transform()->position().xy());
    // Needs a level whose solution has more than three cells; otherwise the drag above would
    // already have reached this one.
    EXPECT_LT(ShareNear(free, {unit * 0.1f, unit * 0.1f}, skin, 30), 0.05);
}

TEST_F(GameScreens, WinPanelShowsTheGiftAndTheNextButton) {
    PlayNow();
    // A path over n cells needs n - 1 moves, so passing the cell count asks for enough to finish
    // the level.
    DragMoves(Manager::Instance->ListObjHint.size());
    player_->Seconds(4);
    ASSERT_TRUE(Shown("WinPanel"));
    Capture();
    EXPECT_GT(ShareNearInElement("GiftClosed", kCoral, 0.25f), 0.3) << "the gift";
    EXPECT_GT(ShareNearInElement("BtnNext", kCoral, 0.15f), 0.4) << "the next button";
    EXPECT_EQ(Find("TextGiftSteps")->GetComponent<Text>()->text, "1 / 6") << "one level of six to the gift";
    EXPECT_GT(TextInk("TextGiftSteps"), 0.02);
    EXPECT_FALSE(Shown("TextPercentGift")) << "no percentage";
    std::vector<UiGraphic*> segments;
    Find("GiftBar")->GetComponentsInChildren(segments);
    // Counts the graphics found under GiftBar, so a further graphic there, such as a backdrop,
    // would break this check.
    ASSERT_EQ(segments.size(), 6u) << "a segment per level of the gap";
    int filled = 0;
    for (UiGraphic* segment : segments) {
        const Rect r = segment->gameObject()->GetComponent<UiRect>()->canvasRect();
        const ScreenMapping m = runtime_.mapping();
        // Corners are mapped separately and their differences taken with std::abs below, because a
        // flipped vertical axis would make the height negative.
        const Vec2 a = m.CanvasToScreen(r.min), b = m.CanvasToScreen(r.max());
        // Adds 1 for a segment when over half of its sampled middle is coral, and 0 otherwise.
        filled += ShareNear({(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::abs(b.x - a.x) / 4, std::abs(b.y - a.y) / 4}, kCoral, 30) > 0.5;
    }
    EXPECT_EQ(filled, 1) << "the done one filled";
}

TEST_F(GameScreens, PastAPacksLastGiftTheMeterSaysAllGiftsAreOpened) {
    // Progress has to be stored before PlayNow reads it: with 53 as the last solved level, play
    // opens level 54, which the ASSERT below confirms.
    store_.SetInt("LevelN1", 53);
    store_.SetInt("GiftN1", 52);
    PlayNow();
    ASSERT_EQ(Manager::Instance->chooseLevel, 54);
    DragMoves(Manager::Instance->ListObjHint.size());
    player_->Seconds(4);
    ASSERT_TRUE(Shown("WinPanel"));
    Capture();
    EXPECT_EQ(Find("TextGiftSteps")->GetComponent<Text>()->text, "All gifts opened");
    EXPECT_EQ(Find("GiftClosed")->GetComponent<Image>()->sprite, "gift_open") << "the gift shows open";
    std::vector<UiGraphic*> segments;
    Find("GiftBar")->GetComponentsInChildren(segments);
    EXPECT_TRUE(segments.empty()) << "no bar toward a gift that will not come";
}

TEST_F(GameScreens, ShopShowsItsPanelOverTheDimmedGame) {
    PlayNow();
    Tap("BtnShop", 1.5);
    ASSERT_TRUE(Shown("ShopPanel"));
    Capture();
    EXPECT_GT(ShareNearInElement("Frame", kPanel, 0.2f, 12), 0.3) << "the panel";
    EXPECT_GT(ShareNearInElement("BtnOutShop", kCoral, 0.2f), 0.3) << "its close button";
    // Screen y grows downward, so this samples the bottom left corner, outside the panel.
    // Undimmed, it would still show the given background colour.
    EXPECT_LT(ShareNear({10, static_cast<float>(height_) - 10}, {8, 8}, {0xFF, 0xF3, 0xE2}, 8), 0.1)
        << "the game behind is dimmed";
}

TEST_F(GameScreens, PausePanelWritesItsButtonsWordsInColoursThatStandOut) {
    PlayNow();
    Tap("BtnPause");
    ASSERT_TRUE(Shown("PausePanel"));
    Capture();
    // Dark words on the cream button, white ones on the coral: near-white on cream would not read.
    EXPECT_GT(ShareNearInElement("BtnHome/Label", kInk, 0.2f, 40), 0.03) << "Levels, in ink";
    EXPECT_GT(ShareNearInElement("BtnResume", kCoral, 0.15f), 0.4) << "the resume button";
    EXPECT_GT(ShareNearInElement("BtnResume/Label", kWhite, 0.2f), 0.03) << "Resume, in white";
}

TEST_F(GameScreens, AScriptedGameWinsLevelOneWithMouseEventsAndGoesOnToLevelTwo) {
    // The script is run in two halves, because the drag can only be written once level 1 is loaded
    // and its solution cells have positions.
    auto start = ParseScript("tap BtnPlayNow\nwait 3\n");
    ASSERT_TRUE(start.ok()) << start.error();
    ASSERT_TRUE(player_->Run(start.value()).ok());
    ASSERT_EQ(Manager::Instance->chooseLevel, 1);
    // The solution as a drag over world points, then the win, then next.
    std::string drag = "drag";
    // The cells are visited in solution order. Cells at (0, 1) and (1, 1) add "
    // world:0.000000,1.000000 world:1.000000,1.000000" to the one drag command.
    for (GameObject* cell : Manager::Instance->ListObjHint) {
        const Vec3 p = cell->transform()->position();
        drag += " world:" + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    auto rest = ParseScript(drag + "\nwait 4\ntap BtnNext\nwait 3\n");
    ASSERT_TRUE(rest.ok()) << rest.error();
    ASSERT_TRUE(player_->Run(rest.value()).ok());
    // The stored number is the last level solved, so it stays one behind chooseLevel, which has
    // moved on to 2.
    EXPECT_EQ(store_.GetInt("LevelN1"), 1) << "level 1 is solved";
    EXPECT_EQ(Manager::Instance->chooseLevel, 2);
    EXPECT_EQ(Find("TextLevelName")->GetComponent<Text>()->text, "Exercise 2");
    EXPECT_FALSE(Shown("WinPanel"));
}

}  // namespace
}  // namespace tabby
