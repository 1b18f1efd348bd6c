#pragma once
// Small builders for the authored animations of the screens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/animation_clip.h"
#include "host/animator.h"

namespace tabby {

AnimationTrack MakeTrack(std::vector<int> path, AnimatedProperty property, std::vector<Keyframe> keys);
AnimationEvent MakeEvent(float time, std::string name, std::function<void(GameObject&)> call);

// An animator that plays one clip from its start each time its object is shown.
Animator* AddOneClipAnimator(GameObject* object, std::shared_ptr<const AnimationClip> clip,
                             AnimatorUpdateMode mode = AnimatorUpdateMode::Scaled);

}  // namespace tabby
