// Level set-up, replay, teardown to the pool, skins and the notices of a level start.

#include <set>

#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"
#include "scene/board/board_colours.h"
#include "scene/board/cell_visual.h"
#include "tests/board/board_fixture.h"
#include "wallet/ManagerShop.h"

namespace tabby::testing {
namespace {

// The checks below walk a visual by child index: child 4 is the start piece, with the resting cat
// at 0 and the tail at 1, and child 5 is the hint layer. Reordering those children breaks them.
GameObject* Child(GameObject* o, int i) { return o->transform()->GetChild(i)->gameObject(); }

// Which children of an object are active, as "010".
std::string ActiveChildren(GameObject* o) {
    std::string mask;
    // activeSelf is an object's own flag, so a child under a hidden parent can still read 1. The
    // skin checks on the hidden cat rely on this.
    for (int i = 0; i < o->transform()->childCount(); ++i) mask += Child(o, i)->activeSelf() ? '1' : '0';
    return mask;
}

// A visual in the free state shows nothing.
bool ShowsNothing(GameObject* visual) {
    for (int i = 0; i <= 4; ++i) {
        if (Child(visual, i)->activeSelf()) return false;
    }
    // The start piece is hidden by now, but its children keep their own flags and would reappear
    // with it on the next use, so they have to be off as well.
    GameObject* start = Child(visual, 4);
    if (Child(start, 0)->activeSelf() || Child(start, 1)->activeSelf()) return false;
    return ActiveChildren(Child(visual, 5)) == "00000";
}

// Visuals in the pool and in the live cells, each counted once.
size_t DistinctVisuals(const Manager& m) {
    // The set folds repeats together, so a visual listed twice, or both free and in a cell, lowers
    // the count. Tests pair this with the plain sum of sizes, which catches the extra entry.
    std::set<GameObject*> seen(m.ListBtnGridBegine.begin(), m.ListBtnGridBegine.end());
    for (GameObject* cell : m.TransBtnArray) seen.insert(Child(cell, 0));
    return seen.size();
}

class SetupTest : public BoardTest {};

TEST_F(SetupTest, BuildsTheLevelWithThePathAtTheStartCellAndTheCatAtRest) {
    // The first start draws the skin, so the value must be queued before it.
    random.Queue(1);  // skin 1
    Start({NineCells(1), NineCells(2), NineCells(3)});
    Load(3);
    Manager& m = manager();

    // One copy, placed at the anchor, under the level parent.
    ASSERT_EQ(m.transParrentLevel->childCount(), 1);
    Transform* copy = m.transParrentLevel->GetChild(0);
    EXPECT_EQ(m.transBtn, copy);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    ASSERT_EQ(m.TransBtnArray.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        GameObject* cell = m.TransBtnArray[static_cast<size_t>(i)];
        EXPECT_EQ(cell->transform()->GetSiblingIndex(), i);
        // The cell's own sprite is off because the visual, its single child and placed right over
        // it, does the drawing.
        EXPECT_FALSE(cell->GetComponent<SpriteRenderer>()->enabled());
        ASSERT_EQ(cell->transform()->childCount(), 1);
        EXPECT_EQ(cell->transform()->GetChild(0)->position(), cell->transform()->position());
    }

    // The board grid holds exactly the nine cells.
    int entered = 0;
    // The whole grid is scanned, not just the nine places, so a cell entered elsewhere raises the
    // count or fails the comparison.
    for (int i = 0; i < kBoardRows; ++i) {
        for (int j = 0; j < kBoardColumns; ++j) {
            if (m.InputObjMath[i][j] == nullptr) continue;
            ++entered;
            EXPECT_EQ(m.InputObjMath[i][j], CellAt(At(i, j)));
        }
    }
    EXPECT_EQ(entered, 9);

    // Path: the start cell alone; the hint list follows the hint string.
    ASSERT_EQ(m.BtnGrid.size(), 1u);
    EXPECT_EQ(m.BtnGrid[0], VisualAt(At(2, 2)));
    EXPECT_FALSE(m.isWin);
    // Cells are numbered row by row, and the solution runs right, back left, then right again: 0 1
    // 2, 5 4 3, 6 7 8.
    const std::vector<int> order{0, 1, 2, 5, 4, 3, 6, 7, 8};
    EXPECT_EQ(m.SuggestHint, order);
    ASSERT_EQ(m.ListObjHint.size(), order.size());
    // ListObjHint holds the visuals in solution order, so its entry 3 is the visual of cell 5.
    for (size_t k = 0; k < order.size(); ++k) EXPECT_EQ(m.ListObjHint[k], Child(m.TransBtnArray[static_cast<size_t>(order[k])], 0));

    // The resting cat of skin 1 on the start piece; the head hidden on the start cell.
    GameObject* start = m.BtnGrid[0];
    EXPECT_TRUE(Child(start, 4)->activeSelf());
    EXPECT_TRUE(Child(Child(start, 4), 0)->activeSelf());
    EXPECT_EQ(ActiveChildren(Child(Child(start, 4), 0)), "010");
    EXPECT_FALSE(Child(Child(start, 4), 1)->activeSelf());
    EXPECT_FALSE(m.transCat->gameObject()->activeSelf());
    // The head is placed although hidden, so it starts from the right cell when the first move
    // shows it.
    EXPECT_EQ(m.transCat->position(), start->transform()->position());
    EXPECT_EQ(m.target->position(), start->transform()->position());
    EXPECT_EQ(m.ListBtnGridBegine.size(), static_cast<size_t>(kVisualPoolSize - 9));
    EXPECT_EQ(runtime.log().Count(LogLevel::Error), 0u);
}

TEST_F(SetupTest, ReplayBuildsAFreshCopyAndTheOldOneGoesAtTheEndOfTheFrame) {
    Start({Square(1), Square(2), NineCells(3)});
    Load(3);
    GameObject* first = manager().transBtn->gameObject();
    // The reference turns false once its object is destroyed. A raw pointer cannot tell, so first
    // is compared just while the old copy still exists.
    ObjectRef firstRef = first->Ref();
    Drag({At(2, 2), At(2, 3), At(3, 3)});
    ASSERT_EQ(manager().BtnGrid.size(), 3u);
    // A leftover value that the load has to clear; no paid hint is stored for this level, so the
    // count goes back to 0.
    manager().indexHint = 5;

    Load(3);
    EXPECT_NE(manager().transBtn->gameObject(), first);
    EXPECT_TRUE(firstRef) << "destroyed only at the end of the frame";
    // The new copy has to be found as the first child even though the old one has not been
    // destroyed yet.
    EXPECT_EQ(manager().transParrentLevel->GetChild(0), manager().transBtn);
    EXPECT_EQ(manager().BtnGrid.size(), 1u);
    EXPECT_EQ(manager().indexHint, 0);
    RunFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(manager().transParrentLevel->childCount(), 1);
    // The drag left a connector on this cell, so the visual used here now must have been cleaned
    // on its way through the pool.
    EXPECT_EQ(Connectors(VisualAt(At(2, 3))), "0000");
}

TEST_F(SetupTest, TwoSetUpsInOneFrameLeaveOneLiveInstanceThatHidingReaches) {
    Start({Square(1), Square(2), NineCells(3)});
    // No frame runs between the loads, so replaced copies are still waiting for destruction when
    // the last one is built.
    Load(3);
    Load(3);
    Load(3);
    GameObject* live = manager().transBtn->gameObject();
    RunFrames(1);
    ASSERT_EQ(manager().transParrentLevel->childCount(), 1);
    // Hiding must act on the live copy and not on one of those about to go.
    manager().SetDisLevel();
    EXPECT_FALSE(live->activeSelf());
}

TEST_F(SetupTest, EverySequenceOfLoadsGivesTheWholePoolBackRecoloured) {
    Start({Square(1), Corridor(2), NineCells(3), EightCells(4)});
    // Mixes sizes of nine, four, eight and five cells and repeats level 4, so the pool shrinks,
    // grows and is refilled by the same level.
    const std::vector<int> sequence{3, 1, 4, 4, 2, 3, 1};
    for (int level : sequence) {
        Load(level);
        const size_t live = manager().TransBtnArray.size();
        // Checked before the frame ends: visuals have to come back during the load, not when the
        // old copy is destroyed.
        EXPECT_EQ(manager().ListBtnGridBegine.size() + live, static_cast<size_t>(kVisualPoolSize)) << "level " << level;
        RunFrames(1);
    }
    // Every visual is either free, showing nothing, or in one live cell; none is lost or doubled.
    EXPECT_EQ(DistinctVisuals(manager()), static_cast<size_t>(kVisualPoolSize));
    for (GameObject* visual : manager().ListBtnGridBegine) {
        EXPECT_TRUE(ShowsNothing(visual));
        EXPECT_EQ(visual->transform()->parent(), manager().transBtnGrid);
    }
}

TEST_F(SetupTest, AFailedSetUpDoesNotPutVisualsIntoThePoolTwice) {
    Start({NineCells(1), Square(2)});
    Load(1);
    Load(7);  // no such level: the set-up stops with an error
    EXPECT_TRUE(runtime.log().ContainsPart("level 7", LogLevel::Error));
    // No frame has run since the failure, so the first level's cells still exist. Their visuals
    // are already back in the pool, and this load must not return them again.
    Load(1);
    RunFrames(1);
    EXPECT_EQ(DistinctVisuals(manager()), static_cast<size_t>(kVisualPoolSize));
    EXPECT_EQ(manager().ListBtnGridBegine.size() + 9, static_cast<size_t>(kVisualPoolSize));
}

TEST_F(SetupTest, AFailedSetUpGivesEveryVisualOfTheOldLevelBackToThePoolBeforeItIsDestroyed) {
    Start({NineCells(1), Square(2)});
    Load(1);
    Load(7);  // no such level: the set-up stops with an error, the old level goes at the frame's end
    // The old level is destroyed here, and a visual still parented to one of its cells would go
    // with it.
    RunFrames(1);
    EXPECT_TRUE(runtime.log().ContainsPart("level 7", LogLevel::Error));
    // Fatal, so the loop below runs over a complete pool.
    ASSERT_EQ(manager().ListBtnGridBegine.size(), static_cast<size_t>(kVisualPoolSize));
    EXPECT_EQ(DistinctVisuals(manager()), static_cast<size_t>(kVisualPoolSize));
    for (GameObject* visual : manager().ListBtnGridBegine) {
        EXPECT_EQ(visual->transform()->parent(), manager().transBtnGrid);
        EXPECT_TRUE(ShowsNothing(visual));
    }
    // The pool must still serve a new level after the failure.
    Load(2);
    EXPECT_EQ(manager().TransBtnArray.size(), 4u);
}

TEST_F(SetupTest, PoolVisualsArePaintedForTheSkinInForce) {
    random.Queue(0);
    Start({EightCells(1), EightCells(2), EightCells(3), EightCells(4)}, [](Manager& m) {
        // Set before the manager's start, which divides them by 255: 128 becomes about 0.502, the
        // value of half.
        m.g1 = 255, m.g2 = 128, m.g3 = 0, m.a = 128;
    });
    Load(3);
    const float half = 128.0f / 255.0f;
    for (GameObject* cell : manager().TransBtnArray) {
        GameObject* visual = Child(cell, 0);
        // The pieces of the path are opaque; the hint marks below take the same colour with a as
        // their opacity.
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(Child(visual, i)->GetComponent<SpriteRenderer>()->color, (Color{1, half, 0, 1}));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Child(Child(visual, 5), i)->GetComponent<SpriteRenderer>()->color, (Color{1, half, 0, half}));
        }
    }
    // The next level uses skin 1, whose hint opacity is a1.
    random.Queue(0);
    Call([&] { manager().NextLevel(); });
    EXPECT_EQ(manager().indexTypeCat, 1);
    ASSERT_EQ(manager().TransBtnArray.size(), 8u);
    using namespace BoardColours;
    // The constants are on the 0 to 255 scale, while the manager's fields are already divided, so
    // the division is done here.
    const Color blue{b1 / 255, b2 / 255, b3 / 255, 1};
    for (GameObject* cell : manager().TransBtnArray) {
        GameObject* visual = Child(cell, 0);
        EXPECT_EQ(Child(visual, 0)->GetComponent<SpriteRenderer>()->color, blue);
        EXPECT_EQ(Child(Child(visual, 5), 4)->GetComponent<SpriteRenderer>()->color, (Color{blue.r, blue.g, blue.b, a1 / 255}));
    }
}

// The draw is a place among the two other skins in rising order: from skin 1 those are 0 and 2, so
// a draw of 1 gives 2.
struct SkinCase {
    int current;
    int draw;
    int next;
};

TEST_F(SetupTest, NextLevelPicksOneOfTheOtherSkinsAndLoadKeepsIt) {
    // All six pairs of a current skin and a draw; none may lead back to the current skin.
    const SkinCase cases[] = {{0, 0, 1}, {0, 1, 2}, {1, 0, 0}, {1, 1, 2}, {2, 0, 0}, {2, 1, 1}};
    std::vector<LevelData> levels;
    for (int n = 1; n <= 8; ++n) levels.push_back(Square(n));
    Start(levels);
    for (const SkinCase& c : cases) {
        manager().indexTypeCat = c.current;
        Load(3);
        EXPECT_EQ(manager().indexTypeCat, c.current) << "a load keeps the skin";
        random.Queue(c.draw);
        Call([&] { manager().NextLevel(); });
        EXPECT_EQ(manager().indexTypeCat, c.next) << "from skin " << c.current << " drawing " << c.draw;
        // Puts a 1 at the new skin's place, so skin 1 gives "010". The moving cat and the resting
        // cat must both change, though the moving one stays hidden.
        EXPECT_EQ(ActiveChildren(manager().transCat->gameObject()), std::string(3, '0').replace(static_cast<size_t>(c.next), 1, "1"));
        EXPECT_FALSE(manager().transCat->gameObject()->activeSelf());
        EXPECT_EQ(ActiveChildren(Child(Child(manager().BtnGrid[0], 4), 0)),
                  std::string(3, '0').replace(static_cast<size_t>(c.next), 1, "1"));
        RunFrames(1);
    }
}

TEST_F(SetupTest, FirstStartScalesColoursDrawsTheSkinAndFillsThePool) {
    // The draw is taken as the skin itself on the first start, as there is no current skin to
    // leave out.
    random.Queue(2);
    Start({Square(1)});
    using namespace BoardColours;
    EXPECT_FLOAT_EQ(manager().g2, g2 / 255);
    EXPECT_FLOAT_EQ(manager().a1, a1 / 255);
    EXPECT_EQ(manager().indexTypeCat, 2);
    EXPECT_EQ(ActiveChildren(manager().transCat->gameObject()), "001");
    EXPECT_FALSE(manager().transCat->gameObject()->activeSelf());
    ASSERT_EQ(manager().ListBtnGridBegine.size(), static_cast<size_t>(kVisualPoolSize));
    for (int i = 0; i < kVisualPoolSize; ++i) {
        // The pool is filled in the child order of its parent, so which visual sits at which index
        // is fixed.
        EXPECT_EQ(manager().ListBtnGridBegine[static_cast<size_t>(i)], Child(manager().transBtnGrid->gameObject(), i));
        EXPECT_TRUE(ShowsNothing(manager().ListBtnGridBegine[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(manager().transParrentLevel->childCount(), 0) << "no level before the first start";
}

TEST_F(SetupTest, LevelStartsPostTitleIntroAndEvent) {
    std::vector<LevelData> levels;
    // Thirteen levels, because NextLevel is called after level 12.
    for (int n = 1; n <= 13; ++n) levels.push_back(Square(n));
    Start(levels);
    // The number leads the event name, giving for example 3_PlayLevel_12.
    canvas().vesion = 3;
    struct Case {
        int level;
        bool intro1;
        bool intro2;
    };
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}, Case{12, false, false}}) {
        Load(c.level);
        EXPECT_EQ(canvas().objIntroLevel1->activeSelf(), c.intro1) << c.level;
        EXPECT_EQ(canvas().objIntroLevel2->activeSelf(), c.intro2) << c.level;
        EXPECT_EQ(canvas().namelevelGamePlaytext->text, "Exercise " + std::to_string(c.level));
        EXPECT_EQ(analytics.events.back(), "3_PlayLevel_" + std::to_string(c.level));
        RunFrames(1);
    }
    Call([&] { manager().NextLevel(); });
    EXPECT_EQ(analytics.events.back(), "3_PlayLevel_13");
    EXPECT_EQ(canvas().namelevelGamePlaytext->text, "Exercise 13");
    // Going from level 1 to level 2 is the case where one intro has to vanish as the other
    // appears.
    Load(1);
    Call([&] { manager().NextLevel(); });
    EXPECT_FALSE(canvas().objIntroLevel1->activeSelf());
    EXPECT_TRUE(canvas().objIntroLevel2->activeSelf()) << "NextLevel to level 2 shows its intro";
}

TEST_F(SetupTest, NextLevelClearsTheLockPlaysGoAndChecksTheOfferButKeepsTheCamera) {
    std::vector<LevelData> levels;
    for (int n = 1; n <= 122; ++n) levels.push_back(Square(n));
    Start(levels);
    // Level 120 ends a pack with the 6.0 camera and 121 opens the next, so this single step shows
    // that NextLevel changes the title but not the camera.
    Load(120);
    EXPECT_FLOAT_EQ(canvas().mainCamera->orthographicSize, 6.0f);
    canvas().lockControl = true;
    // Time moves on after the start, so currentDate equals now only if NextLevel itself ran the
    // check.
    clock.AdvanceSeconds(30);
    Call([&] { manager().NextLevel(); });
    EXPECT_EQ(manager().chooseLevel, 121);
    EXPECT_FALSE(canvas().lockControl);
    EXPECT_FLOAT_EQ(canvas().mainCamera->orthographicSize, 6.0f) << "the camera keeps the size of level 120";
    GameObject* graphics = Child(canvas().objGoPerfect, 0);
    EXPECT_TRUE(canvas().objGoPerfect->activeSelf());
    EXPECT_EQ(ActiveChildren(graphics), "01");
    EXPECT_EQ(canvas().managerShop->currentDate, clock.NowTicks()) << "the offer was checked";
    EXPECT_EQ(canvas().namelevelGamePlaytext->text, "Advanced 1");

    // The camera size goes by the canvas's indexLevel, so it is set by hand before the load that
    // is expected to widen the view to 6.8.
    canvas().indexLevel = 121;
    Call([&] { manager().LoadLevel(121); });
    EXPECT_FLOAT_EQ(canvas().mainCamera->orthographicSize, 6.8f);
}

TEST_F(SetupTest, HidingTheLevelKeepsTouchesOffTheBoard) {
    Start({Square(1), Square(2), NineCells(3)});
    Load(3);
    manager().SetDisLevel();
    RunFrames(1);
    Drag({At(2, 2), At(2, 3)});
    // Hiding keeps the path as it was: the start cell is still there and the slide adds nothing.
    EXPECT_EQ(manager().BtnGrid.size(), 1u);
}

}  // namespace
}  // namespace tabby::testing
