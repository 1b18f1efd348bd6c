// The grid level editor: where tool cells stand, how LoadMap matches a world position,
// marks, lookups, clearing and rebuilding, and the authored data it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/level_tool/LevelToolInfo.h"

namespace tabby {
namespace {

// The template carries kPlain and the tool marks with kBlue, so a cell's sprite tells whether it
// was marked.
constexpr const char* kPlain = "cell";
constexpr const char* kBlue = "level_current";

// The tool-cell template: a sprite, and a child with the index text.
GameObject* MakeToolCell(Runtime& runtime, bool withInfo = true) {
    GameObject* cell = runtime.CreateTemplate("ToolCell");
    auto* icon = cell->AddComponent<SpriteRenderer>();
    icon->sprite = kPlain;
    GameObject* label = runtime.CreateObject("Index", cell->transform());
    auto* text = label->AddComponent<WorldText>();
    // Without the info component this is a template the tool has to refuse.
    if (withInfo) {
        auto* info = cell->AddComponent<LevelToolInfo>();
        // These point at the template's own parts. In a copy they must point at the copy's sprite
        // and label, or marking one cell would change another's look;
        // BuildsRowsOfCopiesAtTheDefaultOffsets checks this.
        info->icon = icon;
        info->txt = text;
    }
    return cell;
}

// A runtime with one LevelTool whose grid, if it was accepted, stands when the constructor
// returns. The constructor takes width before height, but cells are addressed by row and then
// column. The default of 3 x 2 gives six cells.
struct Editor {
    Runtime runtime;
    LevelTool* tool = nullptr;

    explicit Editor(int width = 3, int height = 2, bool withInfo = true) {
        tool = runtime.CreateObject("LevelTool")->AddComponent<LevelTool>();
        tool->ceil = MakeToolCell(runtime, withInfo);
        tool->width = width;
        tool->height = height;
        tool->iconBlue = kBlue;
        // The two starts differ by half a unit in x, so a test can tell which one was chosen. Like
        // the sizes and the template, they have to be set before the frame below, which builds the
        // grid from them.
        tool->posStart2 = {-2.5f, 4.5f};
        tool->posStartNone2 = {-3, 4.5f};
        runtime.RunFrame(1.0 / 60);  // first activation builds the grid
    }
    // Asks the matrix anew on each call. A pointer kept from before a rebuild is not the cell now
    // in the grid.
    GameObject* Cell(int row, int column) { return tool->matrix().at(row, column); }
    LevelToolInfo* Info(int row, int column) { return Cell(row, column)->GetComponent<LevelToolInfo>(); }
    Vec3 Where(int row, int column) { return Cell(row, column)->transform()->position(); }
    // Counts whatever hangs under the tool, including objects that are not in the matrix.
    int Children() { return tool->transform()->childCount(); }
};

TEST(LevelTool, OddWidthsStartAtPosStartNone2AndEvenWidthsAtPosStart2) {
    struct Case {
        int width;
        Vec2 start;
    };
    // Widths 7 and 1 are odd and start at x = -3; 6 and 2 are even and start at -2.5. Cell (0, 0)
    // stands on the start itself.
    for (const Case& c : {Case{7, {-3, 4.5f}}, Case{6, {-2.5f, 4.5f}}, Case{1, {-3, 4.5f}}, Case{2, {-2.5f, 4.5f}}}) {
        Editor editor(c.width, 2);
        EXPECT_EQ(editor.tool->posStart, c.start) << "width " << c.width;
        EXPECT_EQ(editor.Where(0, 0), (Vec3{c.start.x, c.start.y, 0})) << "width " << c.width;
    }
}

TEST(LevelTool, BuildsRowsOfCopiesAtTheDefaultOffsets) {
    Editor editor(7, 8);
    EXPECT_EQ(editor.Children(), 56);
    EXPECT_TRUE(editor.tool->isInit);
    EXPECT_EQ(editor.tool->matrix().rows, 8);
    EXPECT_EQ(editor.tool->matrix().columns, 7);
    // Row 1, column 3 with offsets of 2: six to the right of the start and two up.
    EXPECT_EQ(editor.Where(1, 3), (Vec3{-3 + 6, 4.5f + 2, 0}));
    // The last cell: column 6 times 2 is 12 to the right, row 7 times 2 is 14 up.
    EXPECT_EQ(editor.Where(7, 6), (Vec3{-3 + 12, 4.5f + 14, 0}));
    // pos holds the row in x and the column in y, the other way round from the world position,
    // where columns run along x.
    EXPECT_EQ(editor.Info(1, 3)->pos, (Vec2{1, 3}));
    EXPECT_EQ(editor.Info(1, 3)->level, -1);
    EXPECT_FALSE(editor.Info(1, 3)->isSelect);
    EXPECT_EQ(editor.Cell(1, 3)->transform()->localScale(), (Vec3{0.774f, 0.774f, 0.774f}));
    // Each copy has its own look and text, not the template's.
    EXPECT_NE(editor.Info(0, 0)->icon, editor.Info(0, 1)->icon);
    EXPECT_EQ(editor.Info(0, 1)->icon->gameObject(), editor.Cell(0, 1));
    EXPECT_EQ(editor.Info(0, 1)->txt->gameObject()->transform()->parent(), editor.Cell(0, 1)->transform());
}

TEST(LevelTool, MarksTheCellAtThePositionWithTheIndex) {
    Editor editor;
    // With the odd width of 3 the start is (-3, 4.5), so cell (1, 2) stands at (1, 6.5).
    editor.tool->LoadMap(5, editor.Where(1, 2));
    LevelToolInfo* info = editor.Info(1, 2);
    EXPECT_TRUE(info->isSelect);
    EXPECT_EQ(info->level, 5);
    EXPECT_EQ(info->icon->sprite, kBlue);
    EXPECT_EQ(info->txt->text, "5");
    EXPECT_EQ(editor.tool->listOrder, std::vector<int>{5});
    EXPECT_FALSE(editor.Info(0, 2)->isSelect);
    EXPECT_EQ(editor.Info(0, 2)->icon->sprite, kPlain);
}

TEST(LevelTool, TheHalfAboveMatchRunsOnlyWhenTheExactOneFindsNothing) {
    // Rows half a unit apart: the cell of row 1 stands 0.5 above the cell of row 0.
    Editor editor(1, 2);
    editor.tool->offsetY = 0.5f;
    editor.tool->UpdateChange();
    // The cell of row 1 stands exactly 0.5 above this position and would suit the second match,
    // but the exact match has already found row 0.
    editor.tool->LoadMap(5, editor.Where(0, 0));
    EXPECT_EQ(editor.Info(0, 0)->level, 5);
    EXPECT_FALSE(editor.Info(1, 0)->isSelect);

    // Half below the bottom cell: nothing exact, so the cell 0.5 above takes the mark.
    editor.tool->LoadMap(6, editor.Where(0, 0) - Vec3{0, 0.5f, 0});
    // The index is recorded although the cell was marked before: listOrder tells which calls
    // matched, not which changed a cell.
    EXPECT_EQ(editor.tool->listOrder, std::vector<int>{6});
    EXPECT_EQ(editor.Info(0, 0)->level, 5);  // already marked: it keeps its first index

    // Half above the top cell: a cell below the position never matches.
    editor.tool->LoadMap(7, editor.Where(1, 0) + Vec3{0, 0.5f, 0});
    // The top cell stands at y = 5 and the position at 5.5, so the second match looks for a cell
    // at 6 and finds none.
    EXPECT_TRUE(editor.tool->listOrder.empty());
    EXPECT_FALSE(editor.Info(1, 0)->isSelect);
}

TEST(LevelTool, TheFirstMarkStaysAndListOrderHoldsTheLastCallOnly) {
    Editor editor;
    const Vec3 p = editor.Where(0, 1);
    editor.tool->LoadMap(3, p);
    editor.tool->LoadMap(9, p);
    EXPECT_EQ(editor.Info(0, 1)->level, 3);
    EXPECT_EQ(editor.Info(0, 1)->txt->text, "3");
    EXPECT_EQ(editor.tool->listOrder, std::vector<int>{9});
    editor.tool->LoadMap(4, {100, 100, 0});
    // A call that matches nothing still empties the list of the call before it.
    EXPECT_TRUE(editor.tool->listOrder.empty());
    EXPECT_EQ(editor.tool->FindCeil(3), editor.Info(0, 1));
    // 9 went into listOrder only. FindCeil goes by the level the cells hold, and this one kept 3.
    EXPECT_EQ(editor.tool->FindCeil(9), nullptr);
}

TEST(LevelTool, EveryCellAtThePositionIsMarkedAndRecorded) {
    // No spacing between columns: the whole row stands on one point.
    Editor editor(3, 1);
    editor.tool->offsetX = 0;
    editor.tool->UpdateChange();
    editor.tool->LoadMap(4, editor.Where(0, 0));
    // One entry for each matching cell, so the same index appears three times.
    EXPECT_EQ(editor.tool->listOrder, (std::vector<int>{4, 4, 4}));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(editor.Info(0, c)->level, 4);
    EXPECT_EQ(editor.tool->FindCeil(4), editor.Info(0, 0));  // rows first, then columns
}

TEST(LevelTool, PositionsWithin1e5AreTheSamePlace) {
    struct Case {
        Vec3 shift;
        bool matches;
    };
    // The limit is on the distance between the points, not on each axis. In the last case both
    // shifts are under 1e-5, but together they make about 1.13e-5. The small shifts survive the
    // addition, since floats near 4.5 lie about 4.8e-7 apart.
    const Case cases[] = {
        {{2e-6f, 0, 0}, true}, {{0, -2e-6f, 0}, true}, {{0, 0, 2e-6f}, true}, {{1.5e-6f, 1.5e-6f, 1.5e-6f}, true},
        {{2e-5f, 0, 0}, false}, {{0, 2e-5f, 0}, false}, {{0, 0, -2e-5f}, false}, {{8e-6f, 8e-6f, 0}, false},
    };
    for (const Case& c : cases) {
        // A new editor for each case, since a mark left by an earlier one would stay and hide a
        // miss.
        Editor editor(1, 1);
        editor.tool->LoadMap(2, editor.Where(0, 0) + c.shift);
        EXPECT_EQ(editor.Info(0, 0)->isSelect, c.matches) << c.shift.x << " " << c.shift.y << " " << c.shift.z;
    }
}

TEST(LevelTool, FindCeilSkipsUnmarkedCells) {
    Editor editor;
    // Unmarked cells hold level -1, so a search by level alone would return the first of them.
    EXPECT_EQ(editor.tool->FindCeil(-1), nullptr);
    // 0 is a real index, the first cell of a level, and must not be taken for "no mark".
    editor.tool->LoadMap(0, editor.Where(1, 1));
    EXPECT_EQ(editor.tool->FindCeil(0), editor.Info(1, 1));
    EXPECT_EQ(editor.tool->FindCeil(-1), nullptr);
    editor.Info(1, 1)->Reset(kPlain);
    EXPECT_EQ(editor.tool->FindCeil(0), nullptr);
}

TEST(LevelToolInfo, ResetUnmarksSoTheNextIndexTakes) {
    Editor editor(1, 1);
    LevelToolInfo* info = editor.Info(0, 0);
    info->SetIndex(8, kBlue);
    // The caller names the sprite to go back to; the cell does not remember the one it had before
    // the mark.
    info->Reset("plain_again");
    EXPECT_EQ(info->level, -1);
    EXPECT_FALSE(info->isSelect);
    EXPECT_EQ(info->icon->sprite, "plain_again");
    EXPECT_EQ(info->txt->text, "");
    info->SetIndex(12, kBlue);
    EXPECT_EQ(info->level, 12);
    EXPECT_EQ(info->txt->text, "12");
}

TEST(LevelTool, ClearRemovesEverythingAndTheGridComesBackUnmarked) {
    Editor editor;
    // Clear takes away all the tool's children, not just the cells of the matrix, so nothing else
    // that should last belongs under the tool.
    editor.runtime.CreateObject("NotAToolCell", editor.tool->transform());
    editor.tool->LoadMap(1, editor.Where(0, 0));
    editor.tool->Clear();
    // Gone at once, not at the end of the frame.
    EXPECT_EQ(editor.Children(), 0);
    EXPECT_FALSE(editor.tool->isInit);
    EXPECT_TRUE(editor.tool->listOrder.empty());
    EXPECT_EQ(editor.runtime.FindObject("NotAToolCell"), nullptr);

    // A cleared grid is not moved: there is nothing to move, and nothing is rebuilt.
    editor.tool->UpdateChange();
    EXPECT_EQ(editor.Children(), 0);

    // A lookup builds a fresh grid first.
    EXPECT_EQ(editor.tool->FindCeil(1), nullptr);
    // The null above comes from a grid that was built but holds no marks: index 1 went with the
    // old cells.
    EXPECT_TRUE(editor.tool->isInit);
    EXPECT_EQ(editor.Children(), 6);
}

TEST(LevelTool, OnResetEmptiesListOrderAndRebuilds) {
    Editor editor;
    editor.tool->LoadMap(1, editor.Where(0, 0));
    editor.tool->OnReset();
    EXPECT_TRUE(editor.tool->listOrder.empty());
    // The new grid stands as soon as OnReset returns, while Clear alone leaves none until
    // something asks for it.
    EXPECT_EQ(editor.Children(), 6);
    EXPECT_FALSE(editor.Info(0, 0)->isSelect);
}

TEST(LevelTool, InitTwiceLeavesTheFirstCellsOutsideTheGrid) {
    Editor editor;
    GameObject* first = editor.Cell(0, 0);
    // Init does not clear first. Six new cells join the six old ones, and the matrix refers to the
    // new ones only, so the old ones stay under the tool out of reach of lookups.
    editor.tool->Init();
    EXPECT_EQ(editor.Children(), 12);
    EXPECT_NE(editor.Cell(0, 0), first);
    EXPECT_EQ(editor.tool->transform()->GetChild(0)->gameObject(), first);
}

TEST(LevelTool, UpdateChangeMovesCellsWithoutChoosingTheStartAgain) {
    Editor editor;
    editor.tool->offsetX = 1;
    editor.tool->offsetY = -1;
    editor.tool->posStart2 = {50, 50};  // not looked at again
    editor.tool->UpdateChange();
    // Column times offsetX and row times offsetY, from the posStart picked when the grid was
    // built: -3 + 2 * 1 and 4.5 + 1 * -1.
    EXPECT_EQ(editor.Where(1, 2), (Vec3{-3 + 2, 4.5f - 1, 0}));
    // posStart itself is read on each UpdateChange; only the choice between the two starts is not
    // repeated.
    editor.tool->posStart = {0, 0};
    editor.tool->UpdateChange();
    EXPECT_EQ(editor.Where(1, 2), (Vec3{2, -1, 0}));
}

TEST(LevelTool, AnEmptyGridMatchesNothing) {
    // Zero in either direction is a valid grid without cells and logs no error, unlike a negative
    // size.
    for (const auto& [width, height] : {std::pair{0, 4}, std::pair{5, 0}}) {
        Editor editor(width, height);
        EXPECT_EQ(editor.Children(), 0);
        editor.tool->LoadMap(0, {0, 0, 0});
        EXPECT_TRUE(editor.tool->listOrder.empty());
        EXPECT_EQ(editor.tool->FindCeil(0), nullptr);
        EXPECT_EQ(editor.runtime.log().Count(LogLevel::Error), 0u);
    }
}

TEST(LevelTool, RefusesANegativeSizeOrATemplateWithoutInfo) {
    struct Case {
        int width;
        int height;
        bool withInfo;
        const char* error;
    };
    // The message gives width before height. The third case has a valid size, so only the template
    // can be the cause.
    for (const Case& c : {Case{-1, 3, true, "no grid of -1 x 3 cells"}, Case{3, -2, true, "no grid of 3 x -2 cells"},
                          Case{2, 2, false, "the cell template has no LevelToolInfo"}}) {
        Editor editor(c.width, c.height, c.withInfo);
        EXPECT_TRUE(editor.runtime.log().ContainsPart(c.error, LogLevel::Error)) << c.error;
        EXPECT_FALSE(editor.tool->isInit);
        EXPECT_EQ(editor.Children(), 0);
    }
}

}  // namespace
}  // namespace tabby
