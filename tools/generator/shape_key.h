#pragma once
// A level's outline compared up to moving, turning and mirroring: two cell sets have the
// same key exactly when one is a translation, rotation or reflection of the other.

#include <string>
#include <vector>

#include "common/board_grid.h"
#include "common/level_file.h"

namespace tabby {

// The sorted cells of the smallest of the eight turned and mirrored copies, each moved so
// that its top row and left column are 0. The cell order of the input does not matter.
std::vector<GridPosition> ShapeKey(const std::vector<GridPosition>& cells);

// One fault for each level whose outline repeats an earlier level's, naming both.
std::vector<std::string> FindRepeatedShapes(const std::vector<LevelData>& levels);

}  // namespace tabby
