#pragma once
// Which boxes a pointer segment enters, and in which order. A finger that moves fast between
// two samples still enters every cell it crosses, one after the other.

#include <cstddef>
#include <vector>

#include "host/math.h"

namespace tabby {

struct SweepHit {
    float t = 0;            // where along the segment the box is entered, 0..1 (a point inside it)
    std::size_t index = 0;  // which box
};

// Parameter in (0, 1] at which the segment from `from` to `to` enters `box`, or a negative
// value when it does not: a segment that starts inside, only grazes an edge or a corner, or
// stops short of the box enters nothing.
float SegmentEntry(Vec2 from, Vec2 to, const Rect& box);

// Appends the boxes entered by the segment to `hits`, in crossing order (ties by index).
// A box counts as entered only once the segment is a little way inside it (kSweepInset of
// its smaller side), so a stroke through the corner that four boxes share, or along the
// edge two boxes share, enters neither of the boxes it only touches: pointer samples come
// in whole pixels, and a slide aimed exactly at a corner passes it a pixel to one side.
inline constexpr float kSweepInset = 0.02f;
void SweepBoxes(Vec2 from, Vec2 to, const Rect* boxes, std::size_t count, std::vector<SweepHit>& hits);

}  // namespace tabby
