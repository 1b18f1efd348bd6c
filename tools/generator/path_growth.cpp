#include "tools/generator/path_growth.h"

#include <algorithm>
#include <array>

namespace tabby {

namespace {

class GrowingPath {
public:
    explicit GrowingPath(GridPosition start) { Append(start); }

    int Length() const { return static_cast<int>(cells_.size()); }
    const std::vector<GridPosition>& Cells() const { return cells_; }

    // One backbite at the end of the path toward a random board neighbour.
    void Step(LevelRandom& random, bool mayGrow, int growPerMille) {
        const GridPosition end = cells_.back();
        std::array<GridPosition, 4> around{};
        int count = 0;
        for (int direction = Direction::kLeft; direction <= Direction::kDown; ++direction) {
            const GridPosition next = StepToward(end, direction);
            if (IsOnBoard(next)) around[static_cast<size_t>(count++)] = next;
        }
        const GridPosition pick = around[static_cast<size_t>(random.Below(count))];
        const int index = IndexOf(pick);
        if (index < 0) {
            if (mayGrow && random.Chance(growPerMille)) Append(pick);
            return;
        }
        // Reverse the tail after `pick`: pick and end become neighbours along the path.
        std::reverse(cells_.begin() + index + 1, cells_.end());
        for (int i = index + 1; i < Length(); ++i) SetIndex(cells_[static_cast<size_t>(i)], i);
    }

    // Walk the other way: the start becomes the end, so both ends fold.
    void Turn() {
        std::reverse(cells_.begin(), cells_.end());
        for (int i = 0; i < Length(); ++i) SetIndex(cells_[static_cast<size_t>(i)], i);
    }

private:
    static size_t Slot(GridPosition p) { return static_cast<size_t>(p.row * kBoardColumns + p.column); }
    int IndexOf(GridPosition p) const { return indexOf_[Slot(p)]; }
    void SetIndex(GridPosition p, int index) { indexOf_[Slot(p)] = index; }
    void Append(GridPosition p) {
        SetIndex(p, Length());
        cells_.push_back(p);
    }

    std::vector<GridPosition> cells_;
    std::array<int, kBoardCells> indexOf_ = [] {
        std::array<int, kBoardCells> none{};
        none.fill(-1);
        return none;
    }();
};

}  // namespace

std::vector<GridPosition> GrowPath(const PathGrowthSettings& settings, LevelRandom& random) {
    GrowingPath path({random.Below(kBoardRows), random.Below(kBoardColumns)});
    // Enough tries for any shape that fits; a walk that still falls short is returned short.
    const int tries = 400 * kBoardCells;
    for (int i = 0; i < tries && path.Length() < settings.cells; ++i) {
        if (random.Chance(500)) path.Turn();
        path.Step(random, true, settings.growPerMille);
    }
    for (int i = 0; i < settings.foldsAfterGrowth; ++i) {
        if (random.Chance(500)) path.Turn();
        path.Step(random, false, 0);
    }
    return path.Cells();
}

}  // namespace tabby
