/*
 * Centres level outlines on the board and reports the levels that are not centred. The calculation
 * lives in CentringOffset, which takes the bounding box of the cells. CentredCells applies that
 * move to a copy, while FindOffCentreOutlines words it as an instruction, so both agree on what
 * centred means.
 */
#include "common/level_outline.h"

#include <algorithm>

namespace tabby {

GridOffset CentringOffset(const std::vector<GridPosition>& cells) {
    if (cells.empty()) return {};
    // The extremes start outside the board on the opposite side, so the first cell replaces all
    // four. With no cells they would give a negative height, hence the early return.
    int top = kBoardRows, bottom = -1, left = kBoardColumns, right = -1;
    for (GridPosition p : cells) {
        top = std::min(top, p.row);
        bottom = std::max(bottom, p.row);
        left = std::min(left, p.column);
        right = std::max(right, p.column);
    }
    const int height = bottom - top + 1, width = right - left + 1;
    // Halving rounds down, which leaves an odd spare row below. On 9 rows, an outline in rows 5 to
    // 8 has height 4, so its top belongs at (9 - 4) / 2 = 2 and the move is 2 - 5 = -3, three rows
    // up.
    return {(kBoardRows - height) / 2 - top, (kBoardColumns - width) / 2 - left};
}

std::vector<GridPosition> CentredCells(std::vector<GridPosition> cells) {
    // Taken once before any cell moves, because the bounding box shifts as the cells are
    // rewritten.
    const GridOffset offset = CentringOffset(cells);
    for (GridPosition& p : cells) p = {p.row + offset.rows, p.column + offset.columns};
    return cells;
}

namespace {

// "2 rows down", "1 column left"; empty for no move.
std::string Steps(int count, const char* unit, const char* forward, const char* back) {
    if (count == 0) return "";
    const int n = count < 0 ? -count : count;
    return std::to_string(n) + " " + unit + (n == 1 ? " " : "s ") + (count > 0 ? forward : back);
}

}  // namespace

std::vector<std::string> FindOffCentreOutlines(const std::vector<LevelData>& levels) {
    std::vector<std::string> faults;
    for (const LevelData& level : levels) {
        const GridOffset offset = CentringOffset(level.cells);
        // Past this check at least one of the two phrases below is non-empty. An offset of {2, -1}
        // reads "2 rows down and 1 column left"; with one direction at zero, the " and " is
        // dropped.
        if (offset == GridOffset{}) continue;
        const std::string rows = Steps(offset.rows, "row", "down", "up");
        const std::string columns = Steps(offset.columns, "column", "right", "left");
        faults.push_back("level " + std::to_string(level.number) + ": the outline is off centre; move it " + rows +
                         (rows.empty() || columns.empty() ? "" : " and ") + columns);
    }
    return faults;
}

}  // namespace tabby
