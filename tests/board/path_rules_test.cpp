// The path rules under touch, as a table of slides on a 3 x 3 level (rows 2..4, columns
// 2..4, the start cell at the top left), plus the win, the intro and the dropped touches.

#include "tests/board/board_fixture.h"

namespace tabby::testing {
namespace {

using Stroke = std::vector<GridPosition>;

struct PathCase {
    const char* name;
    std::vector<Stroke> strokes;  // each stroke presses on its first cell and slides on
    std::vector<GridPosition> path;
    int sounds;       // cat-move sounds in all
    float rotation;   // the head's angle afterwards
    bool headShown;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

const GridPosition S = At(2, 2);

const PathCase kCases[] = {
    {"touching the start cell does nothing", {{S}}, {S}, 0, 0, false},
    {"extend right", {{S, At(2, 3)}}, {S, At(2, 3)}, 1, 90, true},
    {"extend down", {{S, At(3, 2)}}, {S, At(3, 2)}, 1, 0, true},
    {"extend right then down", {{S, At(2, 3), At(3, 3)}}, {S, At(2, 3), At(3, 3)}, 2, 0, true},
    {"extend down then right then up", {{S, At(3, 2), At(3, 3), At(2, 3)}}, {S, At(3, 2), At(3, 3), At(2, 3)}, 3, 180, true},
    {"extend right, down, left", {{S, At(2, 3), At(3, 3), At(3, 2)}}, {S, At(2, 3), At(3, 3), At(3, 2)}, 3, -90, true},
    {"a diagonal touch is not a neighbour", {{S}, {At(3, 3)}}, {S}, 0, 0, false},
    {"a skipped cell is not a neighbour", {{S}, {At(2, 4)}}, {S}, 0, 0, false},
    {"touching the head changes nothing", {{S, At(2, 3)}, {At(2, 3)}}, {S, At(2, 3)}, 1, 90, true},
    {"step back turns to the last remaining move", {{S, At(2, 3), At(3, 3), At(2, 3)}}, {S, At(2, 3)}, 3, 90, true},
    {"step back to the start cell", {{S, At(2, 3), S}}, {S}, 2, 90, false},
    {"step back from below to the start cell", {{S, At(3, 2), S}}, {S}, 2, 0, false},
    {"cut back to element 3",
     {{S, At(2, 3), At(2, 4), At(3, 4), At(4, 4), At(4, 3), At(3, 3), At(3, 4)}},
     {S, At(2, 3), At(2, 4), At(3, 4)}, 9, 0, true},
    {"cut back to element 1",
     {{S, At(2, 3), At(2, 4), At(3, 4), At(4, 4), At(4, 3), At(3, 3), At(2, 3)}},
     {S, At(2, 3)}, 11, 90, true},
    {"cut back to the start cell", {{S, At(2, 3), At(3, 3), At(3, 2), S}}, {S}, 6, 0, false},
    {"a path cell away from the head is ignored", {{S, At(2, 3), At(2, 4), At(3, 4)}, {S}},
     {S, At(2, 3), At(2, 4), At(3, 4)}, 3, 0, true},
    {"extend again after a cut back", {{S, At(2, 3), At(3, 3), At(3, 2), S, At(3, 2)}}, {S, At(3, 2)}, 7, 0, true},
};

class PathRulesTest : public BoardTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathRulesTest, SlidesGiveThePathConnectorsSoundsAndHead) {
    const PathCase& c = GetParam();
    Start({Square(1), Square(2), NineCells(3)});
    Load(3);
    for (const Stroke& stroke : c.strokes) Drag(stroke);

    EXPECT_EQ(PathCells(), c.path);
    EXPECT_EQ(CatMoveSounds(), c.sounds);
    EXPECT_FLOAT_EQ(manager().transCat->localEulerAngles().z, c.rotation);
    EXPECT_EQ(manager().transCat->gameObject()->activeSelf(), c.headShown);
    EXPECT_FALSE(manager().isWin);

    // Each element after the first shows one connector, pointing back at its predecessor;
    // every other visual of the level shows none.
    for (GridPosition p : {At(2, 2), At(2, 3), At(2, 4), At(3, 2), At(3, 3), At(3, 4), At(4, 2), At(4, 3), At(4, 4)}) {
        std::string expected = "0000";
        for (size_t k = 1; k < c.path.size(); ++k) {
            if (c.path[k] == p) expected[static_cast<size_t>(NeighbourDirection(p, c.path[k - 1]))] = '1';
        }
        EXPECT_EQ(Connectors(VisualAt(p)), expected) << "cell " << p.row << "," << p.column;
    }

    // The start piece: the resting cat alone, or the tail toward the second element.
    GameObject* start = manager().BtnGrid.front()->transform()->GetChild(4)->gameObject();
    GameObject* resting = start->transform()->GetChild(0)->gameObject();
    GameObject* tail = start->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(resting->activeSelf(), c.path.size() == 1);
    EXPECT_EQ(tail->activeSelf(), c.path.size() > 1);
    if (c.path.size() > 1) {
        const int toward = NeighbourDirection(c.path[0], c.path[1]);
        for (int d = 0; d < 4; ++d) EXPECT_EQ(tail->transform()->GetChild(d)->gameObject()->activeSelf(), d == toward);
    }
}

INSTANTIATE_TEST_SUITE_P(Slides, PathRulesTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

class PathEndTest : public BoardTest {};

TEST_F(PathEndTest, TheWinComesRightAfterTheLastExtensionAndLaterTouchesChangeNothing) {
    Start({Square(1), Square(2), NineCells(3)});
    Load(3);
    canvas().indexLevel = 3;
    const Stroke solution{S, At(2, 3), At(2, 4), At(3, 4), At(3, 3), At(3, 2), At(4, 2), At(4, 3), At(4, 4)};
    Drag(Stroke(solution.begin(), solution.end() - 1));
    EXPECT_FALSE(manager().isWin);
    EXPECT_FALSE(canvas().lockControl);
    Drag({At(4, 3), At(4, 4)});
    EXPECT_TRUE(manager().isWin);
    EXPECT_TRUE(canvas().lockControl) << "the win locks the board";
    EXPECT_EQ(store.GetInt("LevelN1"), 3) << "the win was recorded";
    EXPECT_EQ(manager().target->position(), VisualAt(At(4, 4))->transform()->position()) << "the cat walks onto the last cell";

    // Even with the lock lifted, a won board takes no touch.
    canvas().lockControl = false;
    Drag({At(4, 4), At(4, 3)});
    EXPECT_EQ(PathCells(), solution);
    EXPECT_EQ(CatMoveSounds(), 8);
}

TEST_F(PathEndTest, ASingleCellLevelIsNeverWon) {
    Start({Level(1, {At(4, 3)}, "0-")});
    Load(1);
    Drag({At(4, 3)});
    EXPECT_FALSE(manager().isWin);
    EXPECT_FALSE(canvas().lockControl);
}

TEST_F(PathEndTest, SteppingBackAndCuttingBackNeverWin) {
    Start({Square(1), Square(2), Square(3)});
    Load(3);
    // Three of four cells, back, and on again: only the extension onto the fourth wins.
    Drag({At(0, 0), At(0, 1), At(1, 1), At(0, 1), At(1, 1)});
    EXPECT_FALSE(manager().isWin);
    Drag({At(1, 1), At(1, 0)});
    EXPECT_TRUE(manager().isWin);
}

TEST_F(PathEndTest, TheFirstMoveOfLevelsOneAndTwoHidesTheIntro) {
    Start({Square(1), Square(2), Square(3)});
    for (int level : {1, 2}) {
        Load(level);
        GameObject* intro = level == 1 ? canvas().objIntroLevel1 : canvas().objIntroLevel2;
        ASSERT_TRUE(intro->activeSelf());
        Drag({At(0, 0)});
        EXPECT_TRUE(intro->activeSelf()) << "touching the start cell is no move";
        Drag({At(0, 0), At(0, 1)});
        EXPECT_FALSE(intro->activeSelf()) << "level " << level;
    }
}

TEST_F(PathEndTest, TouchesAreDroppedWhileLockedOrOverOtherInterface) {
    Start({Square(1), Square(2), NineCells(3)});
    Load(3);
    canvas().lockControl = true;
    Drag({S, At(2, 3)});
    EXPECT_EQ(PathCells(), (std::vector<GridPosition>{S}));
    EXPECT_EQ(CatMoveSounds(), 0);

    // The shop panel covers the board: a slide over it does not reach the cells.
    canvas().lockControl = false;
    canvas().objShopPanel->SetActive(true);
    Drag({S, At(2, 3)});
    EXPECT_EQ(PathCells(), (std::vector<GridPosition>{S}));
    canvas().objShopPanel->SetActive(false);

    // The play screen's own panel lies over the board too, and lets touches through.
    Drag({S, At(2, 3)});
    EXPECT_EQ(PathCells(), (std::vector<GridPosition>{S, At(2, 3)}));
}

TEST_F(PathEndTest, AFastSlideEntersEveryCellItCrosses) {
    Start({Square(1), Square(2), Corridor(3)});
    Load(3);
    // Press at the left end and jump to the right end in one pointer sample.
    Drag({At(4, 1), At(4, 5)});
    EXPECT_EQ(PathCells(), (std::vector<GridPosition>{At(4, 1), At(4, 2), At(4, 3), At(4, 4), At(4, 5)}));
    EXPECT_TRUE(manager().isWin);
}

}  // namespace
}  // namespace tabby::testing
