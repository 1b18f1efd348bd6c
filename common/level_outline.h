#pragma once
// Where a level's outline sits on the 9 x 7 board. Every level is laid out centred: its
// bounding box has as many free rows above as below and as many free columns left as right,
// an odd spare row going below and an odd spare column to the right. Moving a whole level
// changes no puzzle (the hint string names cells by child index, not by position).

#include <string>
#include <vector>

#include "common/board_grid.h"
#include "common/level_file.h"

namespace tabby {

struct GridOffset {
    int rows = 0;
    int columns = 0;
    friend bool operator==(GridOffset, GridOffset) = default;
};

// The move that centres these cells; zero for a centred outline or no cells.
GridOffset CentringOffset(const std::vector<GridPosition>& cells);

// The cells moved by their centring offset, in the same order.
std::vector<GridPosition> CentredCells(std::vector<GridPosition> cells);

// One fault for each level whose outline is not centred, naming the move that centres it.
std::vector<std::string> FindOffCentreOutlines(const std::vector<LevelData>& levels);

}  // namespace tabby
