/*
 * Fills the animation structures from plain arguments, so a screen can write its tracks and events
 * as short calls, collect them in a clip and attach that clip to an object.
 */
#include "scene/screens/clips.h"

#include <utility>

#include "host/game_object.h"

namespace tabby {

// The path lists child indexes from the animated object: {0} is its first child, and an empty path
// is the object itself.
AnimationTrack MakeTrack(std::vector<int> path, AnimatedProperty property, std::vector<Keyframe> keys) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    track.keys = std::move(keys);
    return track;
}

AnimationEvent MakeEvent(float time, std::string name, std::function<void(GameObject&)> call) {
    AnimationEvent event;
    event.time = time;
    event.name = std::move(name);
    event.call = std::move(call);
    return event;
}

Animator* AddOneClipAnimator(GameObject* object, std::shared_ptr<const AnimationClip> clip, AnimatorUpdateMode mode) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState state;
    // Reads the name before the next line moves the clip away; in the other order the pointer
    // would be null here.
    state.name = clip->name;
    state.clip = std::move(clip);
    controller->states.push_back(std::move(state));
    Animator* animator = object->AddComponent<Animator>();
    animator->updateMode = mode;
    animator->SetController(std::move(controller));
    return animator;
}

}  // namespace tabby
