/*
 * Reads a track's value at a given time by binary search over its sorted keyframes.
 */
#include "host/animation_clip.h"

#include <algorithm>

namespace tabby {

float AnimationClip::Sample(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The clamps above leave t strictly inside the keys, so both neighbours exist. Keys (1, 10)
    // and (3, 20) give 12.5 at t = 1.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (track.property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
}

}  // namespace tabby
