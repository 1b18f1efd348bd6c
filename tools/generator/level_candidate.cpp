/*
 * Grows random shapes and keeps the best level found among them. MakeLevel drops shapes that are
 * too small, have too few holes or were used before, and hands the rest to TryStart with several
 * start cells; Better decides whether a result replaces the best so far. The caller's ShapeSet
 * carries the chosen shapes from one call to the next, so no two levels made with it share a key.
 */
#include "tools/generator/level_candidate.h"

#include <algorithm>
#include <cstdint>

#include "common/level_outline.h"
#include "tools/generator/path_growth.h"
#include "tools/generator/shape_key.h"

namespace tabby {

namespace {

bool RowMajorBefore(GridPosition a, GridPosition b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

bool ShapeBefore(const std::vector<GridPosition>& a, const std::vector<GridPosition>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), RowMajorBefore);
}

// Starts inside out, so the first cell sets all four sides.
struct Bounds {
    int top = kBoardRows;
    int bottom = -1;
    int left = kBoardColumns;
    int right = -1;
};

Bounds BoundsOf(const std::vector<GridPosition>& cells) {
    Bounds b;
    for (GridPosition p : cells) {
        b.top = std::min(b.top, p.row);
        b.bottom = std::max(b.bottom, p.row);
        b.left = std::min(b.left, p.column);
        b.right = std::max(b.right, p.column);
    }
    return b;
}

// A level within maxSolutions beats one above it, whatever the difficulty. If both are above,
// fewer solutions win; if both are within, the higher difficulty wins. A tie gives false, so the
// earlier level stays.
bool Better(const GeneratedLevel& a, const GeneratedLevel& b, int maxSolutions) {
    const bool aFits = a.report.solutions <= maxSolutions;
    const bool bFits = b.report.solutions <= maxSolutions;
    if (aFits != bFits) return aFits;
    if (!aFits) return a.report.solutions < b.report.solutions;
    return a.report.difficulty > b.report.difficulty;
}

// Tries one start; only counts up to what could still beat `best`.
std::optional<GeneratedLevel> TryStart(const std::vector<GridPosition>& shape, GridPosition start,
                                       const CandidateSettings& settings, const std::optional<GeneratedLevel>& best) {
    // Without a best yet any count will do; the node budget bounds the counting.
    std::int64_t limit = INT64_MAX - 1;
    // With maxSolutions 2 and a best of 5 solutions, only 4 or fewer can win. With a best of 1 the
    // limit stays 2, since a level that fits can still win on difficulty.
    if (best) limit = std::max<std::int64_t>(settings.maxSolutions, best->report.solutions - 1);
    GeneratedLevel level;
    level.cells = InChildOrder(start, shape);
    // Counting one past the limit tells exactly limit solutions from too many without finding them
    // all.
    auto report = FastSolve(level.cells, {limit + 1, settings.nodeBudget});
    if (!report || report.value().budgetExhausted || report.value().solutions == 0 ||
        report.value().solutions > limit) {
        return std::nullopt;
    }
    level.report = std::move(report).value();
    // Read from level.report, because report has just been moved from.
    level.hint = level.report.firstSolution;
    return level;
}

}  // namespace

ShapeSet MakeShapeSet() { return ShapeSet(ShapeBefore); }

// The area of the bounding box less the cells: 7 cells in a 3 x 3 box leave 2 holes. Expects at
// least one cell and no duplicates.
int HoleCount(const std::vector<GridPosition>& cells) {
    const Bounds b = BoundsOf(cells);
    return (b.bottom - b.top + 1) * (b.right - b.left + 1) - static_cast<int>(cells.size());
}

// The start becomes child 0 and the rest follow by row, then column: start (1,0) with (0,0) and
// (0,1) gives (1,0), (0,0), (0,1).
std::vector<GridPosition> InChildOrder(GridPosition start, std::vector<GridPosition> cells) {
    cells.erase(std::remove(cells.begin(), cells.end(), start), cells.end());
    std::sort(cells.begin(), cells.end(), RowMajorBefore);
    cells.insert(cells.begin(), start);
    return cells;
}

std::optional<GeneratedLevel> MakeLevel(const CandidateSettings& settings, LevelRandom& random, ShapeSet& used) {
    std::optional<GeneratedLevel> best;
    std::vector<GridPosition> bestKey;
    for (int attempt = 0; attempt < settings.shapesToTry; ++attempt) {
        const std::vector<GridPosition> path = GrowPath({settings.cells, settings.growPerMille, 0}, random);
        if (static_cast<int>(path.size()) < settings.cells || HoleCount(path) < settings.minHoles) continue;
        std::vector<GridPosition> key = ShapeKey(path);
        if (used.count(key) != 0) continue;
        // Centring moves every cell alike, so the path's ends keep their place in the shape.
        const std::vector<GridPosition> shape = CentredCells(path);
        // The grown path can be walked from either end, so both ends have a solution. The extra
        // random starts may have none, and TryStart then drops them.
        std::vector<GridPosition> starts{shape.front(), shape.back()};
        for (int i = 0; i < settings.extraStarts; ++i) {
            starts.push_back(shape[static_cast<size_t>(random.Below(static_cast<int>(shape.size())))]);
        }
        for (GridPosition start : starts) {
            auto level = TryStart(shape, start, settings, best);
            if (level && (!best || Better(*level, *best, settings.maxSolutions))) {
                best = std::move(level);
                bestKey = key;
            }
        }
    }
    // Only the winner is marked as used; beaten shapes stay open to later calls. If no attempt
    // gave a level, the set is unchanged and the result is empty.
    if (best) used.insert(bestKey);
    return best;
}

}  // namespace tabby
