#pragma once
// Grows a random self-avoiding path on the board by "backbite" moves: the path's end looks
// at a random neighbour; a free one extends the path, one on the path folds the tail so
// the path keeps every cell but ends elsewhere. The cells of the result always have a
// one-stroke solution (the path itself), and the folds give them irregular outlines.

#include <vector>

#include "common/board_grid.h"
#include "tools/generator/level_random.h"

namespace tabby {

struct PathGrowthSettings {
    int cells = 10;             // length of the path to grow, 1..63
    int growPerMille = 300;     // chance that a free neighbour extends the path
    int foldsAfterGrowth = 0;   // extra folds once the path has its length
};

// The path, start first; `cells` long unless the walk got stuck, in which case it is shorter.
std::vector<GridPosition> GrowPath(const PathGrowthSettings& settings, LevelRandom& random);

}  // namespace tabby
