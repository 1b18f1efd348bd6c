#pragma once
// Animators: a small state machine of clips driven by integer parameters and triggers.
//
// Each animator step (after the timed routines in the frame loop) the animator first takes
// the first transition whose conditions hold (a transition from any state is tried before
// those of the current state), then advances the play head by the frame time (game time, or
// real time when `updateMode` is Unscaled), fires the events it passed and poses the tracks.
// A transition with an exit time waits until the state's clip has played that share of its
// length. A trigger stays set until a transition uses it. When the animator becomes enabled
// (its object activated), the parameters take their defaults and the default state starts
// from its beginning.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/animation_clip.h"
#include "host/component.h"
#include "host/game_object.h"
#include "host/math.h"

namespace tabby {

class Image;

enum class ParameterType { Int, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Int;
    int defaultValue = 0;
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, Trigger };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    int value = 0;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // share of the clip's length
    bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state poses nothing
    float speed = 1;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
};

enum class AnimatorUpdateMode { Scaled, Unscaled };

class Animator : public Component {
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;
    float speed = 1;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown parameter names are logged as warnings and ignored.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Jumps to a state from its beginning; unknown names are logged as errors.
    void Play(std::string_view stateName);

    const std::string& currentStateName() const;
    float stateTime() const { return stateTime_; }              // seconds in the current state
    float normalizedTime() const;                                // share of the clip played (may pass 1)

    // Frame loop: one animator step.
    void Step(float realDelta, float gameDelta);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const CopyMap& map) override;

private:
    struct Binding {
        ObjectRef object;
        Color* color = nullptr;  // of its sprite renderer, UI graphic or world text
        Image* image = nullptr;
    };
    const AnimationClip* clip() const;
    int ParameterIndex(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TakeTransition();
    void Restart();
    void EnterState(int state);
    void Bind();
    // False once an event stopped this animator (disabled it, destroyed it, changed state).
    bool FireEvents(const AnimationClip& clip, float from, float to);
    void Pose();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> values_;
    int state_ = 0;
    float stateTime_ = 0;
    bool fresh_ = true;   // no step yet in this state: events at 0 still fire
    int generation_ = 0;  // counts state entries
    std::vector<Binding> bindings_;  // per track of the current clip, bound at state entry
};

}  // namespace tabby
