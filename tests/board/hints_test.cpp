// Hints: the paid reveal of five more moves, its price, the free full reveal, the waits of
// the reveal on the game clock, and printing a drawn path as a hint string.

#include "board/TayHuongDan.h"
#include "common/hint_string.h"
#include "host/time.h"
#include "host/ui_graphics.h"
#include "tests/board/board_fixture.h"

namespace tabby::testing {
namespace {

GameObject* HintMark(GameObject* visual, int child) {
    return visual->transform()->GetChild(5)->GetChild(child)->gameObject();
}

// The hint layer of a visual as "LRUDo": connectors left, right, up, down and the dot.
std::string HintMarks(GameObject* visual) {
    std::string mask;
    for (int i = 0; i < 5; ++i) mask += HintMark(visual, i)->activeSelf() ? '1' : '0';
    return mask;
}

class HintTest : public BoardTest {
protected:
    using BoardTest::BoardTest;
    // The eight-cell level as level 3; its solution snakes right along row 3 and back along row 4.
    void StartEight() {
        Start({Square(1), Square(2), EightCells(3)});
        Load(3);
    }
    // Solution cells in order.
    const std::vector<GridPosition> solution{At(3, 1), At(3, 2), At(3, 3), At(3, 4),
                                             At(4, 4), At(4, 3), At(4, 2), At(4, 1)};

    // How many moves of the solution the hint layer shows, checking each mark on the way.
    int ShownMoves() {
        int shown = 0;
        for (size_t i = 0; i + 1 < solution.size(); ++i) {
            GameObject* from = VisualAt(solution[i]);
            GameObject* to = VisualAt(solution[i + 1]);
            const int d = NeighbourDirection(solution[i], solution[i + 1]);
            const bool drawn = HintMark(from, d)->activeSelf() && HintMark(to, OppositeDirection(d))->activeSelf();
            if (!drawn) break;
            EXPECT_TRUE(HintMark(from, 4)->activeSelf());
            EXPECT_TRUE(HintMark(to, 4)->activeSelf());
            ++shown;
        }
        // Nothing is drawn beyond the shown moves.
        for (size_t k = static_cast<size_t>(shown) + 1; k < solution.size(); ++k) {
            EXPECT_EQ(HintMarks(VisualAt(solution[k])), "00000") << "cell " << k;
        }
        return shown;
    }
    void PaidHint() {
        Call([&] { manager().GetObjHint(); });
        RunFrames(20);  // the reveal takes about 0.1 s
    }
};

TEST_F(HintTest, PaidHintsRevealFiveMoreMovesUpToTheWholeSolutionForFiftyEach) {
    StartEight();
    Drag({At(3, 1), At(4, 1), At(4, 2)});
    GameObject* before = manager().transBtn->gameObject();

    PaidHint();
    EXPECT_EQ(manager().indexHint, 5);
    EXPECT_EQ(ShownMoves(), 5);
    EXPECT_EQ(store.GetInt("Hint"), 250);
    EXPECT_EQ(canvas().textHint->text, "250");
    EXPECT_NE(manager().transBtn->gameObject(), before) << "the level was rebuilt";
    EXPECT_EQ(PathCells(), (std::vector<GridPosition>{At(3, 1)})) << "the player's path is lost";

    PaidHint();
    EXPECT_EQ(manager().indexHint, 7);
    EXPECT_EQ(ShownMoves(), 7);
    EXPECT_EQ(store.GetInt("Hint"), 200);

    // The whole solution shows: another tap adds no move and costs nothing.
    PaidHint();
    EXPECT_EQ(ShownMoves(), 7);
    EXPECT_EQ(store.GetInt("Hint"), 200);
}

TEST_F(HintTest, MovesPaidForAreKeptThroughARestartUntilTheLevelIsSolved) {
    StartEight();
    PaidHint();
    EXPECT_EQ(store.GetInt("HintPaid3"), 5);
    Load(3);  // a restart, as reload or a later visit does
    RunFrames(20);
    EXPECT_EQ(manager().indexHint, 5);
    EXPECT_EQ(ShownMoves(), 5) << "what was paid for is drawn again, free";
    EXPECT_EQ(store.GetInt("Hint"), 250);
    PaidHint();
    EXPECT_EQ(ShownMoves(), 7) << "the next hint goes on from there";
    EXPECT_EQ(store.GetInt("HintPaid3"), 7);

    store.SetInt("LevelN1", 3);  // solved
    Load(3);
    RunFrames(20);
    EXPECT_EQ(ShownMoves(), 0) << "a solved level starts clean";
    EXPECT_FALSE(store.HasKey("HintPaid3"));
}

TEST_F(HintTest, TheHintButtonOfThePlayScreenBuysAHint) {
    StartEight();
    // The button sits at the bottom middle of the play screen.
    platform.Tap(platform.CanvasToScreen({540, 1920 * 0.07f}));
    RunFrames(20);
    EXPECT_EQ(store.GetInt("Hint"), 250);
    EXPECT_EQ(ShownMoves(), 5);
}

TEST_F(HintTest, WithoutFiftyCoinsTheHintOpensTheShopAndChargesNothing) {
    StartEight();
    store.SetInt("Hint", 49);
    GameObject* level = manager().transBtn->gameObject();
    Call([&] { manager().GetObjHint(); });
    RunFrames(10);
    EXPECT_EQ(store.GetInt("Hint"), 49);
    EXPECT_TRUE(canvas().objShopPanel->activeSelf());
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0);
    EXPECT_EQ(manager().transBtn->gameObject(), level) << "no rebuild";
    EXPECT_EQ(manager().indexHint, 0);

    canvas().objShopPanel->SetActive(false);
    runtime.time().SetTimeScale(1);
    store.SetInt("Hint", 50);
    PaidHint();
    EXPECT_EQ(store.GetInt("Hint"), 0);
    EXPECT_EQ(ShownMoves(), 5);
}

TEST_F(HintTest, TheTutorialHandRevealsEverythingForFreeAndAPaidHintThenAddsAndCostsNothing) {
    StartEight();
    GameObject* hand = runtime.CreateObject("Hand");
    hand->SetActive(false);
    hand->AddComponent<TayHuongDan>();
    GameObject* level = manager().transBtn->gameObject();
    hand->SetActive(true);
    RunFrames(20);
    EXPECT_EQ(manager().indexHint, 7);
    EXPECT_EQ(ShownMoves(), 7);
    EXPECT_EQ(store.GetInt("Hint"), 300);
    EXPECT_EQ(manager().transBtn->gameObject(), level);

    PaidHint();
    EXPECT_EQ(ShownMoves(), 7);
    EXPECT_EQ(store.GetInt("Hint"), 300) << "a hint that adds nothing is free";
}

TEST_F(HintTest, TheAuthoringSwitchMakesEveryRevealShowTheWholeSolution) {
    StartEight();
    manager().isTestHint = true;
    PaidHint();
    EXPECT_EQ(manager().indexHint, 7);
    EXPECT_EQ(ShownMoves(), 7);
}

TEST_F(HintTest, ShortHintStringsDrawNothing) {
    for (const char* hint : {"0-", ""}) {
        SCOPED_TRACE(hint);
        Start({Square(1), Square(2), Level(3, {At(4, 3), At(4, 4)}, hint)});
        Load(3);
        Call([&] { manager().GetObjHint_TayHuongDan(); });
        RunFrames(5);
        EXPECT_EQ(HintMarks(VisualAt(At(4, 3))), "00000");
        EXPECT_EQ(HintMarks(VisualAt(At(4, 4))), "00000");
        EXPECT_EQ(runtime.log().Count(LogLevel::Error), 0u);
    }
}

TEST_F(HintTest, ThePrintedPathIsAHintStringThatReproducesIt) {
    Start({Square(1), Square(2), NineCells(3)});
    Load(3);
    // A solution other than the stored one: down the left column first.
    const std::vector<GridPosition> drawn{At(2, 2), At(3, 2), At(4, 2), At(4, 3), At(3, 3),
                                          At(2, 3), At(2, 4), At(3, 4), At(4, 4)};
    Drag(drawn);
    ASSERT_TRUE(manager().isWin);
    manager().ReadHint();
    EXPECT_EQ(manager().hint, "0-3-6-7-4-1-2-5-8-");
    EXPECT_TRUE(runtime.log().Contains(manager().hint));

    // Stored as the level's hint, it passes the level check and its reveal is the drawn path.
    LevelData level = NineCells(3);
    level.hint = manager().hint;
    EXPECT_TRUE(FindLevelFaults(level).empty());
    const Result<std::vector<int>> cells = ParseHintString(manager().hint);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells.value().size(), drawn.size());
    for (size_t k = 0; k < drawn.size(); ++k) EXPECT_EQ(level.cells[static_cast<size_t>(cells.value()[k])], drawn[k]);
}

// Fine frames, so the waits between the reveal's steps can be counted.
class HintTimingTest : public HintTest {
protected:
    static constexpr double kFineFrame = 0.0035;
    HintTimingTest() : HintTest(kFineFrame) {}
};

TEST_F(HintTimingTest, StepsWaitTwoHundredthsThenFifteenThousandthsOnTheGameClock) {
    StartEight();
    Call([&] { manager().GetObjHint_TayHuongDan(); });
    ASSERT_EQ(ShownMoves(), 1) << "the first move is drawn at once";
    std::vector<int> gaps;
    int frames = 0;
    for (int shown = 1; shown < 7 && frames < 1000;) {
        RunFrames(1);
        ++frames;
        const int now = ShownMoves();
        if (now > shown) {
            gaps.push_back(frames);
            frames = 0;
            shown = now;
        }
    }
    // 0.02 s is 5.7 frames of 3.5 ms, 0.015 s is 4.3: steps 1..3 wait six frames, later ones five.
    EXPECT_EQ(gaps, (std::vector<int>{6, 6, 6, 5, 5, 5}));
}

TEST_F(HintTimingTest, TheRevealWaitsWhileTheGameClockStands) {
    StartEight();
    Call([&] { manager().GetObjHint_TayHuongDan(); });
    runtime.time().SetTimeScale(0);
    RunFrames(100);
    EXPECT_EQ(ShownMoves(), 1);
    runtime.time().SetTimeScale(1);
    RunFrames(100);
    EXPECT_EQ(ShownMoves(), 7);
}

}  // namespace
}  // namespace tabby::testing
