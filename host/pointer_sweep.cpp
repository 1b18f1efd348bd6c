/*
 * Finds the boxes a straight pointer stroke enters. SweepBoxes shrinks each box, asks SegmentEntry
 * where the stroke enters it and sorts the hits by that point.
 */
#include "host/pointer_sweep.h"

#include <algorithm>
#include <limits>

namespace tabby {

// The stretch inside the box is the overlap of the stretches inside each axis. From (0, 0) to (10,
// 0) with a box at (4, -1) of size (2, 2), y passes and x gives 0.4 to 0.6, so the entry is 0.4.
float SegmentEntry(Vec2 from, Vec2 to, const Rect& box) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    const float starts[2] = {from.x, from.y};
    const float moves[2] = {to.x - from.x, to.y - from.y};
    const float lows[2] = {box.min.x, box.min.y};
    const float highs[2] = {box.min.x + box.size.x, box.min.y + box.size.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (moves[axis] == 0) {
            // Moving along this axis's edge, or outside the slab, is no entry.
            if (starts[axis] <= lows[axis] || starts[axis] >= highs[axis]) return -1;
            continue;
        }
        float a = (lows[axis] - starts[axis]) / moves[axis];
        float b = (highs[axis] - starts[axis]) / moves[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    // Inside for a stretch of positive length, entered from outside, within the segment.
    if (!(enter < exit) || enter < 0 || enter > 1) return -1;
    return enter;
}

namespace {
Rect Inset(const Rect& box) {
    // A 100 by 50 box loses 1 on each side and becomes 98 by 48.
    const float by = kSweepInset * std::min(box.size.x, box.size.y);
    return {{box.min.x + by, box.min.y + by}, {box.size.x - 2 * by, box.size.y - 2 * by}};
}
}  // namespace

void SweepBoxes(Vec2 from, Vec2 to, const Rect* boxes, std::size_t count, std::vector<SweepHit>& hits) {
    // Hits already in the vector keep their place; only the new ones are sorted.
    const std::size_t first = hits.size();
    for (std::size_t i = 0; i < count; ++i) {
        const float t = SegmentEntry(from, to, Inset(boxes[i]));
        if (t >= 0) hits.push_back({t, i});
    }
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), [](const SweepHit& a, const SweepHit& b) {
        return a.t < b.t || (a.t == b.t && a.index < b.index);
    });
}

}  // namespace tabby
