/*
 * Runs a state machine over authored clips. Step takes at most one transition, advances the play
 * head, fires the events it passed and then poses the targets. Entering a state resets the play
 * head and resolves the clip's child paths into bindings_, which Pose walks by the same index as
 * the clip's tracks. Event callbacks may disable the animator or change its state, so FireEvents
 * reports whether the step may go on.
 */
#include "host/animator.h"

#include <cmath>

#include "host/game_object.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"

namespace tabby {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // values_ runs parallel to the controller's parameters, since indexes from ParameterIndex are
    // used on it directly. The zeros last until Restart fills in the defaults.
    values_.assign(controller_ ? controller_->parameters.size() : 0, 0);
    if (isActiveAndEnabled()) Restart();
}

void Animator::OnEnable() {
    runtime().animators_.Add(this);
    Restart();
}

void Animator::OnDisable() { runtime().animators_.Remove(this); }

// Runs on each enabling, so parameters set while the animator was disabled are overwritten by
// their defaults.
void Animator::Restart() {
    if (!controller_) return;
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters[i].defaultValue;
    if (!controller_->states.empty()) EnterState(controller_->defaultState);
}

// An unknown name is logged and gives -1: the setters then do nothing, GetInteger returns 0 and a
// condition on it fails.
int Animator::ParameterIndex(std::string_view name) const {
    if (controller_) {
        const auto& ps = controller_->parameters;
        for (std::size_t i = 0; i < ps.size(); ++i) {
            if (ps[i].name == name) return static_cast<int>(i);
        }
    }
    runtime().log().LogWarning("Animator on '" + gameObject()->name() + "' has no parameter '" + std::string(name) + "'");
    return -1;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterIndex(name);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterIndex(name);
    // A trigger is a parameter holding 1 until a transition uses it, ResetTrigger clears it or a
    // restart restores its default.
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(name);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

void Animator::Play(std::string_view stateName) {
    if (controller_) {
        const auto& states = controller_->states;
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == stateName) {
                // Naming the current state starts it again from time 0. Parameters keep their
                // values.
                EnterState(static_cast<int>(i));
                return;
            }
        }
    }
    runtime().log().LogError("Animator on '" + gameObject()->name() + "' has no state '" + std::string(stateName) + "'");
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!controller_ || controller_->states.empty()) return none;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

const AnimationClip* Animator::clip() const {
    if (!controller_ || controller_->states.empty()) return nullptr;
    return controller_->states[static_cast<std::size_t>(state_)].clip.get();
}

float Animator::normalizedTime() const {
    const AnimationClip* c = clip();
    // Without a clip, or with one of no length, the state counts as played through, so an exit
    // time up to 1 is reached at once.
    if (c == nullptr || c->length <= 0) return 1;
    // Not wrapped for looping clips: 2.5 s into a 2 s clip gives 1.25, so an exit time above 1
    // waits for later rounds.
    return stateTime_ / c->length;
}

// All conditions must hold together; a transition with neither conditions nor an exit time holds
// at once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const int i = ParameterIndex(c.parameter);
        if (i < 0) return false;
        const int v = values_[static_cast<std::size_t>(i)];
        switch (c.mode) {
            case ConditionMode::Equals: if (v != c.value) return false; break;
            case ConditionMode::NotEqual: if (v == c.value) return false; break;
            case ConditionMode::Greater: if (v <= c.value) return false; break;
            case ConditionMode::Less: if (v >= c.value) return false; break;
            case ConditionMode::Trigger: if (v == 0) return false; break;
        }
    }
    return true;
}

bool Animator::TakeTransition() {
    // Transitions from any state first, then those of the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            // Without canTransitionToSelf, an any-state transition into the current state is
            // passed over; otherwise it would restart that state at each step while its conditions
            // held.
            const bool fromHere = pass == 0 ? t.from == kAnyState && (t.to != state_ || t.canTransitionToSelf)
                                            : t.from == state_;
            if (!fromHere || !ConditionsHold(t)) continue;
            for (const AnimatorCondition& c : t.conditions) {
                // Only the triggers of the transition taken are used up; others stay set for a
                // later step.
                if (c.mode == ConditionMode::Trigger) ResetTrigger(c.parameter);
            }
            EnterState(t.to);
            return true;
        }
    }
    return false;
}

void Animator::EnterState(int state) {
    // A bad index leaves the current state running.
    if (state < 0 || state >= static_cast<int>(controller_->states.size())) {
        runtime().log().LogError("Animator on '" + gameObject()->name() + "': state " + std::to_string(state) +
                                 " does not exist");
        return;
    }
    state_ = state;
    stateTime_ = 0;
    // Lets the next FireEvents fire the events at time 0.
    fresh_ = true;
    // Tells a running FireEvents that a callback entered a state, even when it is the same state
    // again.
    ++generation_;
    Bind();
}

void Animator::Bind() {
    const AnimationClip* c = clip();
    const std::size_t count = c ? c->tracks.size() : 0;
    bindings_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Binding& b = bindings_[i];
        // resize keeps old entries, so each is cleared first. A track whose path fails then stays
        // without an object, and Pose skips it.
        b = Binding{};
        GameObject* target = gameObject();
        for (int index : c->tracks[i].path) {
            if (index < 0 || index >= target->transform()->childCount()) {
                runtime().log().LogWarning("Animation '" + c->name + "' on '" + gameObject()->name() +
                                           "': no child " + std::to_string(index) + " under '" + target->name() + "'");
                target = nullptr;
                break;
            }
            target = target->transform()->GetChild(index)->gameObject();
        }
        if (target == nullptr) continue;
        b.object = target->Ref();
        if (auto* sprite = target->GetComponent<SpriteRenderer>()) b.color = &sprite->color;
        else if (auto* graphic = target->GetComponent<UiGraphic>()) b.color = &graphic->color;
        else if (auto* text = target->GetComponent<WorldText>()) b.color = &text->color;
        b.image = target->GetComponent<Image>();
    }
}

void Animator::Step(float realDelta, float gameDelta) {
    if (!controller_ || controller_->states.empty()) return;
    // Comes before the clip is read, so a state entered now already advances by this step's time.
    TakeTransition();
    const AnimationClip* c = clip();
    const float dt = (updateMode == AnimatorUpdateMode::Unscaled ? realDelta : gameDelta) * speed *
                     controller_->states[static_cast<std::size_t>(state_)].speed;
    const float from = stateTime_;
    stateTime_ += dt;
    // Stopping here leaves fresh_ set when a callback has entered a new state; clearing it would
    // lose that state's events at time 0.
    if (c != nullptr && !FireEvents(*c, from, stateTime_)) return;
    fresh_ = false;
    Pose();
}

bool Animator::FireEvents(const AnimationClip& c, float from, float to) {
    if (c.events.empty()) return true;
    const ObjectRef self = gameObject()->Ref();
    const int generation = generation_;
    auto fire = [&](const AnimationEvent& e) {
        if (!e.call) return true;
        GameObject& object = *gameObject();
        runtime().Guard("animation event", [&] { e.call(object); });
        // self is tested first because the callback may have destroyed the object, and the other
        // tests read this animator's members.
        return self && isActiveAndEnabled() && generation == generation_;
    };
    // Events at 0 fire when the state starts; an event at t > 0 fires when the play head
    // moves past it (from < t <= to). A looping clip fires its events once per round, its
    // events at 0 again at each wrap.
    if (fresh_) {
        for (const AnimationEvent& e : c.events) {
            if (e.time <= 0 && !fire(e)) return false;
        }
    }
    const bool loops = c.loop && c.length > 0;
    double cycle = loops ? std::floor(from / c.length) : 0;
    float start = from;
    // Each round covers the part of the step within one pass of the clip. With length 2, from 1.5
    // and to 4.5, the rounds are (1.5, 2], (2, 4] and (4, 4.5]: an event at 0 fires at 2 and 4,
    // one at 0.5 fires at 2.5 and 4.5. A step handles at most 64 rounds.
    for (int round = 0; round < 64; ++round) {
        const float base = static_cast<float>(cycle) * c.length;
        const float end = loops ? std::fmin(to, base + c.length) : to;
        for (const AnimationEvent& e : c.events) {
            const float at = base + (loops && e.time <= 0 ? c.length : e.time);
            if (e.time <= 0 && !loops) continue;
            if (at > start && at <= end && !fire(e)) return false;
        }
        if (!loops || end >= to) break;
        start = end;
        cycle += 1;
    }
    return true;
}

void Animator::Pose() {
    const AnimationClip* c = clip();
    if (c == nullptr) return;
    float t = stateTime_;
    // A looping clip wraps to its start; any other holds its last pose, though stateTime_ keeps
    // growing.
    if (c->loop && c->length > 0) t = std::fmod(t, c->length);
    else if (t > c->length) t = c->length;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        GameObject* target = bindings_[i].object.get();
        if (target == nullptr) continue;
        const AnimationTrack& track = c->tracks[i];
        const float v = AnimationClip::Sample(track, t);
        Transform& tr = *target->transform();
        // Read anew for every track, so separate X and Y tracks on one target add up instead of
        // undoing each other.
        Vec3 p = tr.localPosition();
        Vec3 s = tr.localScale();
        Color* color = bindings_[i].color;
        switch (track.property) {
            case AnimatedProperty::PositionX: p.x = v; tr.SetLocalPosition(p); break;
            case AnimatedProperty::PositionY: p.y = v; tr.SetLocalPosition(p); break;
            case AnimatedProperty::PositionZ: p.z = v; tr.SetLocalPosition(p); break;
            case AnimatedProperty::ScaleX: s.x = v; tr.SetLocalScale(s); break;
            case AnimatedProperty::ScaleY: s.y = v; tr.SetLocalScale(s); break;
            case AnimatedProperty::ScaleZ: s.z = v; tr.SetLocalScale(s); break;
            case AnimatedProperty::RotationZ: {
                Vec3 r = tr.localEulerAngles();
                r.z = v;
                tr.SetLocalEulerAngles(r);
                break;
            }
            case AnimatedProperty::ColorR: if (color) color->r = v; break;
            case AnimatedProperty::ColorG: if (color) color->g = v; break;
            case AnimatedProperty::ColorB: if (color) color->b = v; break;
            case AnimatedProperty::ColorA: if (color) color->a = v; break;
            case AnimatedProperty::FillAmount: if (bindings_[i].image) bindings_[i].image->fillAmount = v; break;
            case AnimatedProperty::Active: target->SetActive(v >= 0.5f); break;
        }
    }
}

void Animator::OnCopied(const CopyMap& map) {
    (void)map;
    // Bindings taken over from the source would refer to the source's objects, and posing would
    // move those.
    bindings_.clear();  // bound again when the copy is enabled
}

}  // namespace tabby
