#include "board/path_rules.h"

#include <algorithm>

namespace tabby {

PathTouch ClassifyTouch(std::span<const GridPosition> path, std::optional<GridPosition> touched) {
    if (path.empty() || !touched) return {};
    const int direction = NeighbourDirection(path.back(), *touched);
    // Only a neighbour of the head counts: a path cell further away is not cut back to.
    if (direction == Direction::kNone) return {};
    const auto found = std::find(path.begin(), path.end(), *touched);
    if (found == path.end()) return {PathStep::Extend, direction, -1};
    const int index = static_cast<int>(found - path.begin());
    const int length = static_cast<int>(path.size());
    if (index == length - 2) return {PathStep::StepBack, direction, -1};
    return {PathStep::CutBack, direction, index};
}

}  // namespace tabby
