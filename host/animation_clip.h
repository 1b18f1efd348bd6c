#pragma once
// Authored animation clips: tracks of keyframes over properties of objects under the
// animator, and timed events. A track names its target by a path of child indexes from the
// animator's object (empty: the object itself), so clips stay valid in copies.
// Values between keyframes are interpolated linearly; Active is a step (>= 0.5 is active).

#include <functional>
#include <string>
#include <vector>

namespace tabby {

class GameObject;

enum class AnimatedProperty {
    PositionX, PositionY, PositionZ,  // local position
    ScaleX, ScaleY, ScaleZ,           // local scale
    RotationZ,                        // local rotation about z, degrees
    ColorR, ColorG, ColorB, ColorA,   // colour of the target's SpriteRenderer, Image, Text or WorldText
    FillAmount,                       // Image fill amount
    Active,                           // the target's active flag
};

struct Keyframe {
    float time = 0;  // seconds from the clip's start
    float value = 0;
};

struct AnimationTrack {
    std::vector<int> path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  // sorted by time
};

// Called when the clip's play head reaches `time`; receives the animator's object, so an
// event works the same in every copy: [](GameObject& o) { o.GetComponent<Fade>()->SetKey(); }
struct AnimationEvent {
    float time = 0;
    std::string name;
    std::function<void(GameObject&)> call;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // Value of a track at time t (clamped to the first and last keyframe).
    static float Sample(const AnimationTrack& track, float t);
};

}  // namespace tabby
