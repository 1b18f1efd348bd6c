/*
 * Checks how a level's cells are moved to the middle of the board, from the offset through the
 * moved cells to the messages for levels that are off centre.
 */
#include "common/level_outline.h"

#include <gtest/gtest.h>

namespace tabby {

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace;
// failures then show the offset in words.
void PrintTo(GridOffset offset, std::ostream* out) { *out << offset.rows << " rows, " << offset.columns << " columns"; }

namespace {

struct CentringCase {
    const char* what;
    std::vector<GridPosition> cells;
    GridOffset offset;
};

TEST(LevelOutline, CentringMovesTheBoundingBoxToTheBoardsMiddle) {
    // The box's first row should be (9 - height) / 2 and its first column (7 - width) / 2, rounded
    // down. The 2 x 2 square starts at row 0, column 5 and belongs at 3, 2, hence {3, -3}.
    const CentringCase cases[] = {
        {"one cell in the top left corner", {{0, 0}}, {4, 3}},
        {"already centred", {{4, 3}}, {0, 0}},
        {"a 2 x 2 square: the spare row below, the spare column right", {{0, 5}, {0, 6}, {1, 5}, {1, 6}}, {3, -3}},
        {"a full row at the bottom", {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}}, {-4, 0}},
        {"a full column, off to the left", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
         {0, 3}},
        {"an L whose cells are in any order", {{6, 4}, {4, 2}, {5, 2}, {6, 2}, {6, 3}}, {-1, 0}},
        {"no cells", {}, {0, 0}},
    };
    for (const CentringCase& c : cases) EXPECT_EQ(CentringOffset(c.cells), c.offset) << c.what;
}

TEST(LevelOutline, CentredCellsKeepTheirOrderAndShape) {
    const std::vector<GridPosition> cells{{8, 6}, {7, 6}, {7, 5}, {8, 5}, {8, 4}};
    const std::vector<GridPosition> centred = CentredCells(cells);
    const std::vector<GridPosition> expected{{4, 4}, {3, 4}, {3, 3}, {4, 3}, {4, 2}};
    EXPECT_EQ(centred, expected);
    // Centring again must move nothing, or repeated use would make a level drift.
    EXPECT_EQ(CentringOffset(centred), (GridOffset{0, 0}));
}

TEST(LevelOutline, OffCentreLevelsAreNamedWithTheirMove) {
    const std::vector<LevelData> levels{{1, {{4, 3}}, "0-"},
                                        {2, {{0, 0}, {0, 1}}, "0-1-"},
                                        {3, {{3, 2}, {4, 2}, {5, 2}, {3, 3}}, "0-1-2-3-"},
                                        {4, {{4, 4}}, "0-"},
                                        {5, {{5, 3}}, "0-"}};
    // Levels 1 and 3 are already centred and give no line. An axis without a move is left out, and
    // a move of one uses the singular.
    const std::vector<std::string> expected{
        "level 2: the outline is off centre; move it 4 rows down and 2 columns right",
        "level 4: the outline is off centre; move it 1 column left",
        "level 5: the outline is off centre; move it 1 row up",
    };
    EXPECT_EQ(FindOffCentreOutlines(levels), expected);
}

}  // namespace
}  // namespace tabby
