#pragma once
// One generated level: a grown path's cells, placed in the middle of the board, with the
// start chosen where the fewest solutions begin. Cells after the start are in row-major
// order so that the child order says nothing about the way through.

#include <optional>
#include <set>
#include <vector>

#include "common/board_grid.h"
#include "tools/generator/level_random.h"
#include "tools/solver/fast_solver.h"

namespace tabby {

struct CandidateSettings {
    int cells = 10;
    int maxSolutions = 1;     // wanted at most; above it, fewer is better
    int shapesToTry = 50;     // grown shapes looked at for this one level
    int growPerMille = 1000;  // see PathGrowthSettings
    int extraStarts = 0;      // random cells tried as start besides the two ends of the path
    int minHoles = 0;         // empty positions inside the shape's bounding box
    std::int64_t nodeBudget = 500000;  // per count; a shape that needs more is passed over
};

struct GeneratedLevel {
    std::vector<GridPosition> cells;  // child order: start first
    std::vector<int> hint;            // the first solution, child indexes
    FastSolveReport report;           // counted up to the candidate's solution limit
};

using ShapeSet = std::set<std::vector<GridPosition>, bool (*)(const std::vector<GridPosition>&,
                                                              const std::vector<GridPosition>&)>;
ShapeSet MakeShapeSet();

// Empty positions inside the bounding box of the cells.
int HoleCount(const std::vector<GridPosition>& cells);

// Start cell first, the others row-major.
std::vector<GridPosition> InChildOrder(GridPosition start, std::vector<GridPosition> cells);

// The best of `shapesToTry` grown shapes whose outline is not in `used`, or nothing when
// none qualifies. Best: within maxSolutions the highest difficulty, above it the fewest
// solutions. The chosen outline is added to `used`.
std::optional<GeneratedLevel> MakeLevel(const CandidateSettings& settings, LevelRandom& random, ShapeSet& used);

}  // namespace tabby
