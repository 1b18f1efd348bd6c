// Copying a template with its components, and the two forms of destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "host/box_collider.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "tests/host/recorder.h"

namespace tabby::test {
namespace {

// An authored component holding a string, like a level's solution.
class Label : public Component {
public:
    // Plain data without a copy hook, so the copy's text has to come from copying the component
    // itself.
    std::string text;
};

// A component that refers to an object inside its own tree.
class Pointer : public Component {
public:
    // Copying the component copies this address unchanged, so until it is remapped the copy points
    // into the original's tree.
    Transform* target = nullptr;

protected:
    // Runs on the copy. The map leads from each object of the original to its counterpart, so a
    // target inside the copied tree is swapped for the copy's own.
    void OnCopied(const CopyMap& map) override { target = map.Remap(target); }
};

// The unique_ptr member removes the copy constructor, so the runtime has no way to duplicate this
// component.
class Uncopyable : public Component {
public:
    std::unique_ptr<int> owned = std::make_unique<int>(1);
};

class CopyTest : public ::testing::Test {
protected:
    // Builds an inactive template with four cells in a two by two grid and a Pointer aimed at the
    // third cell. Everything created under a template belongs to it, so none of these components
    // gets a lifecycle call.
    GameObject* MakeLevel() {
        GameObject* level = runtime.CreateTemplate("level");
        level->SetActive(false);
        level->AddComponent<Label>()->text = "0-1-3-2-";
        for (int i = 0; i < 4; ++i) {
            GameObject* cell = runtime.CreateObject("cell" + std::to_string(i), level->transform());
            // Columns run right and rows run down: cell 3 has column 1 and row 1, so it sits at
            // (1, -1).
            cell->transform()->SetLocalPosition({static_cast<float>(i % 2), static_cast<float>(-(i / 2)), 0});
            cell->SetTag("Cell");
            cell->AddComponent<SpriteRenderer>()->sprite = "cell";
            cell->AddComponent<BoxCollider>();
        }
        level->AddComponent<Pointer>()->target = level->transform()->GetChild(2);
        return level;
    }
    // Declared before the runtime and so destroyed after it, because recorders still alive at
    // teardown write their last entries here.
    Journal journal;
    Runtime runtime;
};

TEST_F(CopyTest, InstantiateCopiesComponentsAndChildrenUnderAParentAtAPosition) {
    GameObject* level = MakeLevel();
    Transform* holder = runtime.CreateObject("holder")->transform();
    holder->SetLocalPosition({100, 0, 0});

    // The position is in world space even with a parent given. The holder stands at x 100, and the
    // copy still ends up at x 3, not 103.
    GameObject* copy = runtime.Instantiate(*level, holder, {3, 4, 0});

    EXPECT_EQ(copy->transform()->parent(), holder);
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 3);
    EXPECT_FLOAT_EQ(copy->transform()->position().y, 4);
    EXPECT_FALSE(copy->activeSelf()) << "the copy keeps the template's active flag";
    EXPECT_FALSE(copy->isTemplate());
    ASSERT_NE(copy->GetComponent<Label>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Label>()->text, "0-1-3-2-");
    ASSERT_EQ(copy->transform()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        GameObject* cell = copy->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(cell->name(), "cell" + std::to_string(i));
        EXPECT_EQ(cell->tag(), "Cell");
        ASSERT_NE(cell->GetComponent<SpriteRenderer>(), nullptr);
        EXPECT_EQ(cell->GetComponent<SpriteRenderer>()->sprite, "cell");
        EXPECT_NE(cell->GetComponent<BoxCollider>(), nullptr);
    }
    // The last cell's local (1, -1) added to the copy's (3, 4) gives (4, 3), so the children keep
    // their places relative to the root.
    EXPECT_FLOAT_EQ(copy->transform()->GetChild(3)->position().x, 4);
    EXPECT_FLOAT_EQ(copy->transform()->GetChild(3)->position().y, 3);
    EXPECT_EQ(copy->GetComponent<Pointer>()->target, copy->transform()->GetChild(2))
        << "references into the original point into the copy";

    copy->GetComponent<Label>()->text = "changed";
    EXPECT_EQ(level->GetComponent<Label>()->text, "0-1-3-2-") << "the template is untouched";
}

TEST_F(CopyTest, ACopyIsCreatedAsAWholeThenEnabled) {
    GameObject* original = runtime.CreateTemplate("thing");
    original->AddComponent<Recorder>(&journal, "root");
    runtime.CreateObject("child", original->transform())->AddComponent<Recorder>(&journal, "child");

    runtime.Instantiate(*original);
    // Both Create calls come before either Enable, so a component being enabled can count on the
    // whole copied tree having been created. The template's own recorders write nothing, which is
    // why each entry appears once.
    EXPECT_EQ(journal, (Journal{"root:Create", "child:Create", "root:Enable", "child:Enable"}));
}

TEST_F(CopyTest, AComponentThatCannotBeCopiedIsLeftOutWithAnError) {
    GameObject* original = runtime.CreateTemplate("thing");
    original->AddComponent<Uncopyable>();
    original->AddComponent<Label>()->text = "kept";
    // The failed component costs only itself: the copy is still made, and the Label added after it
    // arrives with its text.
    GameObject* copy = runtime.Instantiate(*original);
    EXPECT_EQ(copy->GetComponent<Uncopyable>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Label>()->text, "kept");
    EXPECT_TRUE(runtime.log().ContainsPart("cannot be copied", LogLevel::Error));
}

TEST_F(CopyTest, DestroyWaitsForTheEndOfTheFrame) {
    // Asks for destruction in the middle of a frame and then looks at what is left, while the
    // objects must still be whole.
    class DestroysInUpdate : public UpdatingComponent {
    public:
        GameObject* victim = nullptr;
        float seenX = 0;
        bool stillThere = false;

    protected:
        void OnUpdate() override {
            // Acts in one frame only. The pointer is cleared below because the object it names is
            // gone after this frame.
            if (victim == nullptr) return;
            // Destroys the parent, not the victim itself, so the test also covers a child that
            // goes down with its tree.
            runtime().Destroy(victim->transform()->parent()->gameObject());
            stillThere = victim->transform()->parent()->childCount() == 1;
            seenX = victim->transform()->position().x;
            victim = nullptr;
        }
    };
    GameObject* parent = runtime.CreateObject("parent");
    GameObject* victim = runtime.CreateObject("victim", parent->transform());
    victim->transform()->SetLocalPosition({7, 0, 0});
    victim->AddComponent<Recorder>(&journal, "victim");
    // Taken while the object lives. Unlike a plain pointer, it can be asked afterwards and then
    // gives null.
    ObjectRef ref = victim->Ref();
    auto* killer = runtime.CreateObject("killer")->AddComponent<DestroysInUpdate>();
    killer->victim = victim;

    runtime.RunFrame(0.02);

    EXPECT_TRUE(killer->stillThere);
    EXPECT_FLOAT_EQ(killer->seenX, 7);
    EXPECT_EQ(ref.get(), nullptr) << "gone once the frame ended";
    EXPECT_EQ(runtime.FindObject("parent"), nullptr);
    // Only the last two entries matter here; the calls from creation and the frame itself come
    // before them.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "victim:Disable");
    EXPECT_EQ(journal.back(), "victim:Destroy");
}

TEST_F(CopyTest, DestroyImmediateRemovesAtOnce) {
    GameObject* parent = runtime.CreateObject("parent");
    GameObject* child = runtime.CreateObject("child", parent->transform());
    child->AddComponent<Recorder>(&journal, "child");
    ObjectRef ref = child->Ref();
    // No frame is run in this test, so the results below come from this call alone. That is also
    // why the journal has no FirstActive entry.
    runtime.DestroyImmediate(child);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(journal, (Journal{"child:Create", "child:Enable", "child:Disable", "child:Destroy"}));
}

TEST_F(CopyTest, DestroyingTwiceOrAChildOfADestroyedParentIsHarmless) {
    GameObject* parent = runtime.CreateObject("parent");
    GameObject* child = runtime.CreateObject("child", parent->transform());
    // The child is queued on its own and again through its parent, and the parent is queued twice.
    // The end of the frame must free each object once.
    runtime.Destroy(child);
    runtime.Destroy(parent);
    runtime.Destroy(parent);
    runtime.RunFrame(0.02);
    EXPECT_TRUE(runtime.roots().empty());
}

TEST_F(CopyTest, AnInactiveObjectIsDestroyedWithoutDisableCalls) {
    GameObject* o = runtime.CreateObject("o");
    o->AddComponent<Recorder>(&journal, "o");
    o->SetActive(false);
    // Drops the Create, Enable and Disable entries written so far. The object was already disabled
    // by its deactivation, so destroying it must not report Disable a second time.
    journal.clear();
    runtime.DestroyImmediate(o);
    EXPECT_EQ(journal, (Journal{"o:Destroy"}));
}

// Destroyed objects' memory is reused for new ones: nothing of the old object may show
// through, and references to it stay dead.
TEST_F(CopyTest, AnObjectMadeAfterADestructionStartsAfreshAndOldReferencesStayDead) {
    Transform* holder = runtime.CreateObject("holder")->transform();
    GameObject* level = runtime.Instantiate(*MakeLevel(), holder);
    // The template is inactive and its copy keeps that flag, so the level has to be switched on
    // here.
    level->SetActive(true);
    std::vector<ObjectRef> refs{level->Ref()};
    // With the level itself this makes five references, one for each object that is about to go.
    for (int i = 0; i < level->transform()->childCount(); ++i) refs.push_back(level->transform()->GetChild(i)->gameObject()->Ref());
    GameObject* cell = level->transform()->GetChild(1)->gameObject();
    // Leaves one cell turned, enlarged and inactive, on top of its tag, so that anything carried
    // over into a new object would show in the checks below.
    cell->transform()->SetLocalEulerAngles({0, 0, 30});
    cell->transform()->SetLocalScale({2, 2, 1});
    cell->SetActive(false);
    runtime.DestroyImmediate(level);
    for (const ObjectRef& ref : refs) EXPECT_FALSE(ref);

    // As many new objects as went, under a parent of their own: the same memory, most likely.
    Transform* parent = runtime.CreateObject("parent", holder)->transform();
    // Five new objects for the five that went, each one compared with the defaults of a brand new
    // object.
    for (int i = 0; i < 5; ++i) {
        GameObject* o = runtime.CreateObject("fresh", parent);
        EXPECT_EQ(o->name(), "fresh");
        EXPECT_EQ(o->tag(), "Untagged");
        EXPECT_TRUE(o->activeSelf());
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_EQ(o->transform()->parent(), parent);
        EXPECT_EQ(o->transform()->childCount(), 0);
        EXPECT_TRUE(o->components().empty());
        EXPECT_EQ(o->transform()->localPosition(), (Vec3{0, 0, 0}));
        EXPECT_EQ(o->transform()->localEulerAngles(), (Vec3{0, 0, 0}));
        EXPECT_EQ(o->transform()->localScale(), (Vec3{1, 1, 1}));
        ObjectRef ref = o->Ref();
        EXPECT_EQ(ref.get(), o);
        // The old references must stay empty even if a new object now sits at the same address, so
        // being alive cannot be judged by address alone.
        for (const ObjectRef& old : refs) EXPECT_FALSE(old) << "a new object revives no old reference";
        o->AddComponent<Recorder>(&journal, "fresh" + std::to_string(i));
    }
    EXPECT_EQ(parent->childCount(), 5);
    runtime.RunFrame(0.02);
    // Exactly one call: the component on a new object is taken up for frame calls, and not twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fresh4:FirstActive"), 1);
}

}  // namespace
}  // namespace tabby::test
