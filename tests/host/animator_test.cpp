// Animators: tracks, events, parameters and triggers, restart on activation, unscaled time.

#include <gtest/gtest.h>

#include <memory>

#include "host/animator.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"

namespace tabby::test {
namespace {

// Builds small clips and controllers in memory, plays them on an Animator by stepping a Runtime,
// and checks the resulting pose, the current state or the list of fired events. A test fills a
// clip with tracks and events, usually wraps it with SingleState, hands it to the animator and
// then calls Frames. Events report through the EventSink on the animated object, so its list shows
// both which events fired and in what order. Each step is 0.1 s, so frame counts read as tenths of
// a second: Frames(5) brings a fresh clip to 0.5 s.
constexpr double kFrame = 0.1;

// Counts the animation events that reach its object.
class EventSink : public Component {
public:
    // Names in the order they fired. Tests compare the whole list, so a repeated, missing or
    // misplaced event fails them.
    std::vector<std::string> calls;
};

// The clip is shared, not copied into the controller, so one clip can serve several animators at
// once, as the unscaled test does. The length is in seconds.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// The handler looks up the sink on the object it is given instead of capturing one, so an event
// played by a copied object lands in the copy's own list. That object must carry an EventSink,
// because the lookup result is used directly. The name is captured by value because the handler
// runs long after this call has returned.
void AddEvent(AnimationClip& clip, float time, std::string name) {
    clip.events.push_back({time, name, [name](GameObject& o) { o.GetComponent<EventSink>()->calls.push_back(name); }});
}

class AnimatorTest : public ::testing::Test {
protected:
    // The child is created first under the panel, which makes it child 0, the index the track
    // paths rely on. The animator has no controller yet; each test sets its own.
    void SetUp() override {
        object = runtime.CreateObject("panel");
        sink = object->AddComponent<EventSink>();
        child = runtime.CreateObject("child", object->transform());
        sprite = child->AddComponent<SpriteRenderer>();
        animator = object->AddComponent<Animator>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
    }
    // With one state and no transitions the clip plays from the first frame, and nothing but its
    // own length or loop flag affects it.
    std::shared_ptr<AnimatorController> SingleState(std::shared_ptr<AnimationClip> clip) {
        auto controller = std::make_shared<AnimatorController>();
        controller->states.push_back({"Main", std::move(clip), 1});
        return controller;
    }

    // Owns the objects and components below, so the fixture keeps plain pointers and deletes
    // nothing.
    Runtime runtime;
    GameObject* object = nullptr;
    GameObject* child = nullptr;
    EventSink* sink = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TracksPoseTargetsFoundByChildPath) {
    auto clip = Clip("Move", 1);
    // A track holds a path of child indices, a property and its time and value keys. The path {0}
    // is the panel's first child, and the empty path two lines down is the panel itself.
    clip->tracks.push_back({{0}, AnimatedProperty::PositionX, {{0, 0}, {1, 10}}});
    clip->tracks.push_back({{0}, AnimatedProperty::ColorA, {{0, 1}, {1, 0}}});
    clip->tracks.push_back({{}, AnimatedProperty::ScaleY, {{0, 1}, {1, 3}}});
    animator->SetController(SingleState(clip));
    // Half of each one-second track: x from 0 to 10 gives 5, alpha from 1 to 0 gives 0.5, and
    // scale from 1 to 3 gives 2.
    Frames(5);
    EXPECT_NEAR(child->transform()->localPosition().x, 5, 1e-4);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(object->transform()->localScale().y, 2, 1e-4);
    Frames(10);
    EXPECT_NEAR(child->transform()->localPosition().x, 10, 1e-4) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, ActiveTrackStepsAndFillAmountFollowsItsKeys) {
    // Created after the fixture's child, so it is child 1 and the second track reaches it by the
    // path {1}.
    auto* image = runtime.CreateObject("bar", object->transform())->AddComponent<Image>();
    auto clip = Clip("Show", 1);
    // An Active track keeps a key's value until the next key. At 0.4 s a straight line between the
    // keys would already be down to 0.2, yet the child is still fully on; at 0.6 s the key at 0.5
    // has switched it off.
    clip->tracks.push_back({{0}, AnimatedProperty::Active, {{0, 1}, {0.5f, 0}}});
    clip->tracks.push_back({{1}, AnimatedProperty::FillAmount, {{0, 0}, {1, 1}}});
    animator->SetController(SingleState(clip));
    Frames(4);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_NEAR(image->fillAmount, 0.4f, 1e-4);
    Frames(2);
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(AnimatorTest, EventsFireOnceWhenThePlayHeadPassesThem) {
    auto clip = Clip("Fade", 1);
    AddEvent(*clip, 0, "Begin");
    AddEvent(*clip, 0.5f, "SetKey");
    AddEvent(*clip, 1, "DisObj");
    animator->SetController(SingleState(clip));
    // An event at time 0 fires within the first step, not when the controller is set.
    Frames(1);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin"}));
    // The head is now at 0.5 s, and an event exactly at the end of a step belongs to that step.
    Frames(4);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin", "SetKey"}));
    // The clip ends at 1 s and holds there until 1.5 s; the event on its last moment must not fire
    // again while it holds.
    Frames(10);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin", "SetKey", "DisObj"}));
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsEveryRound) {
    auto clip = Clip("Blink", 0.3f, true);
    AddEvent(*clip, 0, "Start");
    AddEvent(*clip, 0.15f, "Middle");
    animator->SetController(SingleState(clip));
    Frames(6);  // 0.6 s: two rounds
    // The fifth entry is the start of a third round: at 0.6 s the head reaches the end of the
    // second round and wraps, which passes the event at time 0 once more.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Start", "Middle", "Start", "Middle", "Start"}));
}

TEST_F(AnimatorTest, TheDefaultStateRestartsWhenTheObjectIsActivatedAgain) {
    auto clip = Clip("Banner", 1);
    AddEvent(*clip, 0, "Begin");
    animator->SetController(SingleState(clip));
    Frames(3);
    object->SetActive(true);  // already active: no restart
    Frames(1);
    EXPECT_EQ(sink->calls.size(), 1u);
    object->SetActive(false);
    object->SetActive(true);
    // Activation itself rewinds the state, before a frame runs. The event at time 0 then fires
    // again in the next frame, which makes two calls.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    Frames(1);
    EXPECT_EQ(sink->calls.size(), 2u);
}

TEST_F(AnimatorTest, AnEventThatDeactivatesItsOwnObjectStopsTheStep) {
    auto clip = Clip("Fade", 1);
    // Both events are due at the same moment, and this one was added first. It records nothing
    // itself, so an empty sink proves that the second event was skipped once the object had gone
    // inactive.
    clip->events.push_back({0.1f, "DisObj", [](GameObject& o) { o.SetActive(false); }});
    AddEvent(*clip, 0.1f, "AfterDisObj");
    animator->SetController(SingleState(clip));
    Frames(2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(sink->calls.empty());
}

TEST_F(AnimatorTest, IntegerParametersAndTriggersDriveTransitions) {
    auto controller = std::make_shared<AnimatorController>();
    // A trigger is kept among the parameters like an integer, which is why GetInteger can read it
    // back further down.
    controller->parameters = {{"Int", ParameterType::Int, 0}, {"Out", ParameterType::Trigger, 0}};
    controller->states = {{"Idle", Clip("Idle", 1, true), 1}, {"Open2", Clip("Open2", 0.5f), 1}, {"Close", Clip("Close", 0.5f), 1}};
    controller->transitions.push_back({0, 1, {{"Int", ConditionMode::Equals, 2}}});
    controller->transitions.push_back({kAnyState, 2, {{"Out", ConditionMode::Trigger, 0}}});
    // No condition, only an exit time, which is counted in clip lengths: Close lasts 0.5 s and
    // must be left within the next six frames, well before a full second has gone by.
    controller->transitions.push_back({2, 0, {}, true, 1});
    animator->SetController(controller);

    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetInteger("Int", 2);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Open2");
    animator->SetTrigger("Out");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Close");
    EXPECT_EQ(animator->GetInteger("Out"), 0) << "the transition used the trigger";
    // Without this reset Idle would move straight on to Open2 again, since its condition would
    // still hold.
    animator->SetInteger("Int", 0);
    Frames(6);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "left Close at its exit time";

    // Setting an unknown parameter logs a warning and the program carries on.
    animator->SetInteger("Missing", 1);
    EXPECT_TRUE(runtime.log().ContainsPart("no parameter 'Missing'", LogLevel::Warning));
}

TEST_F(AnimatorTest, ParametersReturnToTheirDefaultsWhenTheObjectIsActivated) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Index", ParameterType::Int, 0}};
    // A state may have no clip at all; its controller still keeps parameters.
    controller->states = {{"Idle", nullptr, 1}};
    animator->SetController(controller);
    animator->SetInteger("Index", 1);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(animator->GetInteger("Index"), 0);
}

TEST_F(AnimatorTest, AnUnscaledAnimatorPlaysWhileTheGameClockIsStopped) {
    auto clip = Clip("ShopOpen", 0.5f);
    AddEvent(*clip, 0.5f, "Opened");
    animator->SetController(SingleState(clip));
    GameObject* other = runtime.CreateObject("other");
    other->AddComponent<EventSink>();
    auto* scaled = other->AddComponent<Animator>();
    // The same clip on a second object, left on the default update mode, shows that only the mode
    // makes the difference.
    scaled->SetController(SingleState(clip));

    animator->updateMode = AnimatorUpdateMode::Unscaled;
    // Game time stands still from here, while the frames still pass 0.6 s of real time, enough for
    // the unscaled animator to reach the event at 0.5 s.
    runtime.time().SetTimeScale(0);
    Frames(6);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Opened"}));
    EXPECT_TRUE(other->GetComponent<EventSink>()->calls.empty());
    EXPECT_FLOAT_EQ(scaled->stateTime(), 0);
}

TEST_F(AnimatorTest, ACopyOfAnAnimatedObjectAnimatesItsOwnChildren) {
    GameObject* original = runtime.CreateTemplate("banner");
    original->AddComponent<EventSink>();
    runtime.CreateObject("label", original->transform())->AddComponent<SpriteRenderer>();
    auto clip = Clip("Fly", 1);
    clip->tracks.push_back({{0}, AnimatedProperty::PositionY, {{0, 0}, {1, 4}}});
    AddEvent(*clip, 0.5f, "Half");
    original->AddComponent<Animator>()->SetController(SingleState(clip));

    // The copy must resolve the path {0} within its own tree. If it kept the original's targets,
    // the template's label would move and the copy's would stay at 0; instead the copy's label is
    // halfway from 0 to 4 after 0.5 s.
    GameObject* copy = runtime.Instantiate(*original);
    Frames(5);
    EXPECT_NEAR(copy->transform()->GetChild(0)->localPosition().y, 2, 1e-4);
    EXPECT_EQ(copy->GetComponent<EventSink>()->calls, (std::vector<std::string>{"Half"}));
    EXPECT_TRUE(original->GetComponent<EventSink>()->calls.empty());
    EXPECT_FLOAT_EQ(original->transform()->GetChild(0)->localPosition().y, 0);
}

// Before the first key the first value holds, and after the last key the last one. Time 1 is
// midway between the keys at 0.5 and 1.5, so 2 and 4 give 3; time 1.75 is midway between 1.5 and
// 2, so 4 and 0 give 2.
TEST_F(AnimatorTest, SampleInterpolatesBetweenKeysAndClampsOutside) {
    const AnimationTrack track{{}, AnimatedProperty::PositionX, {{0.5f, 2}, {1.5f, 4}, {2, 0}}};
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 0), 2);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 1), 3);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 1.75f), 2);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 9), 0);
}

}  // namespace
}  // namespace tabby::test
