/*
 * Reduces a cell set to one canonical form and uses it to find repeats. Normalised makes one
 * turned or mirrored copy, moved to the origin and sorted; ShapeKey keeps the smallest of the
 * eight, and FindRepeatedShapes looks that key up among the levels before it. Before is the single
 * cell order behind both the sorting and the comparing, and the two must agree.
 */
#include "tools/generator/shape_key.h"

#include <algorithm>
#include <map>

namespace tabby {

namespace {

bool Before(GridPosition a, GridPosition b) { return a.row != b.row ? a.row < b.row : a.column < b.column; }

// Bit 1 is a quarter turn, bit 2 flips rows, bit 4 flips columns, applied in that order; together
// they reach all eight symmetries of a square. With symmetry 7, (1, 2) goes to (2, -1), then (-2,
// -1), then (-2, 1).
GridPosition Transform(GridPosition p, int symmetry) {
    const GridPosition turned = (symmetry & 1) != 0 ? GridPosition{p.column, -p.row} : p;
    const GridPosition flippedRows = (symmetry & 2) != 0 ? GridPosition{-turned.row, turned.column} : turned;
    return (symmetry & 4) != 0 ? GridPosition{flippedRows.row, -flippedRows.column} : flippedRows;
}

std::vector<GridPosition> Normalised(const std::vector<GridPosition>& cells, int symmetry) {
    std::vector<GridPosition> out;
    out.reserve(cells.size());
    for (GridPosition p : cells) out.push_back(Transform(p, symmetry));
    int top = 0;
    int left = 0;
    // The minimum has to start from a real cell: starting from 0 would leave a shape whose rows
    // begin at 3 unmoved.
    if (!out.empty()) {
        top = out.front().row;
        left = out.front().column;
    }
    for (GridPosition p : out) {
        top = std::min(top, p.row);
        left = std::min(left, p.column);
    }
    for (GridPosition& p : out) p = {p.row - top, p.column - left};
    std::sort(out.begin(), out.end(), Before);
    return out;
}

}  // namespace

std::vector<GridPosition> ShapeKey(const std::vector<GridPosition>& cells) {
    std::vector<GridPosition> best = Normalised(cells, 0);
    for (int symmetry = 1; symmetry < 8; ++symmetry) {
        std::vector<GridPosition> candidate = Normalised(cells, symmetry);
        // A vertical pair (0,0), (1,0) loses to its turned copy (0,0), (0,1), so both orientations
        // end with the same key.
        if (std::lexicographical_compare(candidate.begin(), candidate.end(), best.begin(), best.end(), Before)) {
            best = std::move(candidate);
        }
    }
    return best;
}

std::vector<std::string> FindRepeatedShapes(const std::vector<LevelData>& levels) {
    std::map<std::vector<GridPosition>, int, bool (*)(const std::vector<GridPosition>&, const std::vector<GridPosition>&)>
        firstWith([](const std::vector<GridPosition>& a, const std::vector<GridPosition>& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), Before);
        });
    std::vector<std::string> faults;
    for (const LevelData& level : levels) {
        // emplace keeps the first entry, so if levels 3, 8 and 12 share a shape, both 8 and 12 are
        // reported against 3.
        const auto [place, added] = firstWith.emplace(ShapeKey(level.cells), level.number);
        if (!added) {
            faults.push_back("level " + std::to_string(level.number) + ": same shape as level " +
                             std::to_string(place->second) + " (up to turning and mirroring)");
        }
    }
    return faults;
}

}  // namespace tabby
