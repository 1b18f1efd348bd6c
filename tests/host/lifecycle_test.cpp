// Lifecycle order of components across a scene, activation and deactivation.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/runtime.h"
#include "tests/host/recorder.h"

namespace tabby::test {
namespace {

// Puts Recorder components on objects, switches objects and components on and off, runs frames,
// and reads the order of lifecycle calls from a shared journal of "name:Call" entries. Where the
// full sequence is fixed, a test compares the whole journal; where only relative order matters, it
// compares positions found by IndexOf. An entry that is absent fails the test at once and yields
// the journal's size, a position past every real entry. Some calls arrive as soon as a component
// is added or an object is switched, while FirstActive and Update need a frame, so the place of
// each RunFrame is part of what is tested.
std::size_t IndexOf(const Journal& j, const std::string& entry) {
    auto it = std::find(j.begin(), j.end(), entry);
    EXPECT_NE(it, j.end()) << entry << " missing";
    return static_cast<std::size_t>(it - j.begin());
}

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
};

TEST_F(LifecycleTest, SceneCreatesEveryComponentBeforeAnyIsEnabledOrStarted) {
    // The scene is a function that builds its objects. Calls are held back while it runs, which
    // the check at its end confirms, whereas a component added outside a scene gets its Create at
    // once.
    runtime.scenes().Register("Scene", [this](Runtime& rt) {
        GameObject* a = rt.CreateObject("a");
        a->AddComponent<Recorder>(&journal, "a");
        GameObject* b = rt.CreateObject("b", a->transform());
        b->AddComponent<Recorder>(&journal, "b");
        GameObject* hidden = rt.CreateObject("hidden");
        // Switched off before its recorder is added, so this one should get Create but neither
        // Enable nor Update.
        hidden->SetActive(false);
        hidden->AddComponent<Recorder>(&journal, "hidden");
        EXPECT_TRUE(journal.empty()) << "nothing is called while the scene is being built";
    });
    runtime.scenes().LoadScene("Scene");
    runtime.RunFrame(0.02);

    // The latest of the three Create calls. If even this one precedes both Enable calls, the
    // runtime finishes one phase for the whole scene before it begins the next.
    const std::size_t lastCreate = std::max({IndexOf(journal, "a:Create"), IndexOf(journal, "b:Create"),
                                             IndexOf(journal, "hidden:Create")});
    EXPECT_LT(lastCreate, IndexOf(journal, "a:Enable"));
    EXPECT_LT(lastCreate, IndexOf(journal, "b:Enable"));
    EXPECT_LT(IndexOf(journal, "a:Enable"), IndexOf(journal, "a:FirstActive"));
    // Compares two different objects on purpose: b is enabled before a has its first active call,
    // so the phases run across the scene and not object by object.
    EXPECT_LT(IndexOf(journal, "b:Enable"), IndexOf(journal, "a:FirstActive"));
    EXPECT_LT(IndexOf(journal, "a:FirstActive"), IndexOf(journal, "a:Update"));
    EXPECT_LT(IndexOf(journal, "b:FirstActive"), IndexOf(journal, "a:Update"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hidden:Enable"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hidden:Update"), 0);
}

TEST_F(LifecycleTest, FirstActiveRunsOnceAndBeforeTheFirstUpdate) {
    GameObject* o = runtime.CreateObject("o");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(&journal, "o");
    runtime.RunFrame(0.02);
    // Create does not wait for activation; Enable and everything after it does.
    EXPECT_EQ(journal, (Journal{"o:Create"}));

    o->SetActive(true);
    runtime.RunFrame(0.02);
    o->SetActive(false);
    o->SetActive(true);
    runtime.RunFrame(0.02);
    // The second activation brings Enable again but no second FirstActive, and the switch off and
    // on between two frames is reported in full, not cancelled out.
    EXPECT_EQ(journal, (Journal{"o:Create", "o:Enable", "o:FirstActive", "o:Update", "o:Disable", "o:Enable",
                                "o:Update"}));
    EXPECT_EQ(r->updates, 2);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThemAgain) {
    GameObject* parent = runtime.CreateObject("parent");
    GameObject* child = runtime.CreateObject("child", parent->transform());
    GameObject* grandchild = runtime.CreateObject("grandchild", child->transform());
    auto* r = grandchild->AddComponent<Recorder>(&journal, "g");
    runtime.RunFrame(0.02);
    // Drops the calls of the first frame so that only the effects of the parent's switches remain.
    journal.clear();

    parent->SetActive(false);
    // The object's own flag is untouched by its parent. Whether it really runs depends on every
    // ancestor as well, and here the inactive one is two levels up.
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    runtime.RunFrame(0.02);
    EXPECT_EQ(journal, (Journal{"g:Disable"})) << "no frame calls while a parent is inactive";

    parent->SetActive(true);
    runtime.RunFrame(0.02);
    // Coming back through a parent counts as an ordinary enable, so FirstActive is not repeated.
    EXPECT_EQ(journal, (Journal{"g:Disable", "g:Enable", "g:Update"}));
}

TEST_F(LifecycleTest, ActivatingAChildUnderAnInactiveParentCallsNothing) {
    GameObject* parent = runtime.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = runtime.CreateObject("child", parent->transform());
    child->SetActive(false);
    child->AddComponent<Recorder>(&journal, "c");
    // Sets only the child's own flag. The parent is still inactive, so the child does not become
    // active in the hierarchy and gets no Enable.
    child->SetActive(true);
    runtime.RunFrame(0.02);
    EXPECT_EQ(journal, (Journal{"c:Create"}));
}

TEST_F(LifecycleTest, DisablingTheComponentAloneStopsItsFrameCalls) {
    GameObject* o = runtime.CreateObject("o");
    auto* r = o->AddComponent<Recorder>(&journal, "o");
    runtime.RunFrame(0.02);
    // The object stays active; the component's own flag alone brings Disable and then Enable, in
    // the same order as switching the object does.
    r->SetEnabled(false);
    runtime.RunFrame(0.02);
    r->SetEnabled(true);
    runtime.RunFrame(0.02);
    EXPECT_EQ(journal,
              (Journal{"o:Create", "o:Enable", "o:FirstActive", "o:Update", "o:Disable", "o:Enable", "o:Update"}));
}

TEST_F(LifecycleTest, AComponentEnabledDuringUpdateStartsInTheNextFrame) {
    class Enabler : public UpdatingComponent {
    public:
        Component* target = nullptr;
    protected:
        // Repeats in each frame, but the object is already active the second time, so no further
        // Enable is written.
        void OnUpdate() override { target->gameObject()->SetActive(true); }
    };
    GameObject* late = runtime.CreateObject("late");
    late->SetActive(false);
    auto* r = late->AddComponent<Recorder>(&journal, "late");
    runtime.CreateObject("enabler")->AddComponent<Enabler>()->target = r;
    runtime.RunFrame(0.02);
    // Enable comes at once, inside the other component's update, while FirstActive and Update wait
    // for the next frame.
    EXPECT_EQ(journal, (Journal{"late:Create", "late:Enable"}));
    runtime.RunFrame(0.02);
    EXPECT_EQ(journal, (Journal{"late:Create", "late:Enable", "late:FirstActive", "late:Update"}));
}

// A frame callback that a subclass extends, and the copy of an updating component, both stay
// on the frame list.
TEST_F(LifecycleTest, AnExtendedFrameCallbackAndItsCopyRunEveryFrame) {
    class Extended : public Recorder {
    public:
        using Recorder::Recorder;
        int own = 0;

    protected:
        void OnUpdate() override {
            // The base call keeps the recorder's own count and journal going; without it only the
            // counter below would rise.
            Recorder::OnUpdate();
            ++own;
        }
    };
    GameObject* original = runtime.CreateObject("original");
    auto* first = original->AddComponent<Extended>(&journal, "x");
    // The original is a live object here, not a template, so both it and the copy must get frame
    // calls.
    auto* copy = runtime.Instantiate(*original)->GetComponent<Extended>();
    ASSERT_NE(copy, nullptr);
    for (int frame = 0; frame < 3; ++frame) runtime.RunFrame(0.02);
    // Exactly three each: a component missing from the frame list would count 0, and one listed
    // twice would count 6.
    for (const Extended* e : {first, copy}) {
        EXPECT_EQ(e->updates, 3);
        EXPECT_EQ(e->own, 3);
    }
}

TEST_F(LifecycleTest, ComponentsOfTemplatesGetNoCalls) {
    GameObject* level = runtime.CreateTemplate("level");
    // Made by the ordinary CreateObject, yet it becomes part of the template through its parent,
    // and so counts as inactive in the hierarchy although nobody switched it off.
    GameObject* cell = runtime.CreateObject("cell", level->transform());
    cell->AddComponent<Recorder>(&journal, "cell");
    runtime.RunFrame(0.02);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(cell->isTemplate());
    EXPECT_FALSE(cell->activeInHierarchy());
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    class Faulty : public UpdatingComponent {
    protected:
        // The object has no children, so asking for child 3 throws out of the callback.
        void OnUpdate() override { transform()->GetChild(3); }
    };
    runtime.CreateObject("faulty")->AddComponent<Faulty>();
    auto* r = runtime.CreateObject("after")->AddComponent<Recorder>(&journal, "after");
    runtime.RunFrame(0.02);
    // The other object still gets its update in the same frame, and the logged error names the
    // index, the object and its number of children.
    EXPECT_EQ(r->updates, 1);
    EXPECT_TRUE(runtime.log().ContainsPart("GetChild(3) on 'faulty', which has 0 children", LogLevel::Error));
}

}  // namespace
}  // namespace tabby::test
