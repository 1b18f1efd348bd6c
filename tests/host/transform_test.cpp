// World and local placement, re-parenting and sibling order.

#include <gtest/gtest.h>

#include "host/runtime.h"

namespace tabby::test {
namespace {

// Allows 1e-4 on each axis for float rounding in turned and scaled positions. The checks are
// non-fatal, so one call can report all three axes.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // The values are local to parent and turn is in degrees about z. Without a parent the object
    // is a root, so its local values are also its world values.
    Transform* Make(const char* name, Vec3 local, Vec3 scale = {1, 1, 1}, float turn = 0, Transform* parent = nullptr) {
        Transform* t = runtime.CreateObject(name, parent)->transform();
        t->SetLocalPosition(local);
        t->SetLocalScale(scale);
        t->SetLocalEulerAngles({0, 0, turn});
        return t;
    }
    Runtime runtime;
};

TEST_F(TransformTest, WorldPositionComposesScaleRotationAndTranslation) {
    Transform* board = Make("board", {10, 20, 0}, {2, 2, 1}, 90);
    Transform* cell = Make("cell", {1, 0, 0}, {1, 1, 1}, 0, board);
    // (1, 0) scaled by 2 is (2, 0), turned 90 degrees counter-clockwise is (0, 2).
    ExpectNear(cell->position(), {10, 22, 0});
    ExpectNear(board->InverseTransformPoint(cell->position()), {1, 0, 0});
    // The new place is (2, 0) away from the board. Turned back by 90 degrees that is (0, -2), and
    // divided by the scale of 2 it is (0, -1).
    cell->SetPosition({12, 20, 0});
    ExpectNear(cell->localPosition(), {0, -1, 0});
    EXPECT_FLOAT_EQ(cell->rotationZ(), 90);
    ExpectNear(cell->lossyScale(), {2, 2, 1});
}

struct ReparentCase {
    const char* what;
    Vec3 fromScale;
    float fromTurn;
    Vec3 toScale;
    float toTurn;
};

class SetParentKeepsWorld : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(SetParentKeepsWorld, PositionRotationAndScaleStayWhereTheyWere) {
    const ReparentCase& c = GetParam();
    Transform* from = Make("from", {3, -2, 0}, c.fromScale, c.fromTurn);
    Transform* to = Make("to", {-5, 7, 1}, c.toScale, c.toTurn);
    Transform* item = Make("item", {0.5f, 1.5f, 0}, {1, 1, 1}, 0, from);
    // World values are taken before the move, as nothing else remembers them. The target sits at z
    // = 1, so the item's local z has to become -1 for its world z to stay 0.
    const Vec3 world = item->position();
    const Vec3 scale = item->lossyScale();
    const float turn = item->rotationZ();

    item->SetParent(to);

    EXPECT_EQ(item->parent(), to);
    ExpectNear(item->position(), world);
    ExpectNear(item->lossyScale(), scale);
    EXPECT_NEAR(item->rotationZ(), turn, 1e-3f);
}

// In the last row the item's local scale becomes 3 / 0.25 = 12 and its local turn 30 - (-45) = 75
// degrees. The uneven scale {2, 4} is paired with no turn: uneven scale across an angle skews a
// shape, which a position, a turn and a scale can't express.
INSTANTIATE_TEST_SUITE_P(Cases, SetParentKeepsWorld,
                         ::testing::Values(ReparentCase{"plain", {1, 1, 1}, 0, {1, 1, 1}, 0},
                                           ReparentCase{"scaled source", {0.5f, 0.5f, 1}, 0, {1, 1, 1}, 0},
                                           ReparentCase{"scaled target", {1, 1, 1}, 0, {2, 4, 1}, 0},
                                           ReparentCase{"both scaled and turned", {3, 3, 1}, 30, {0.25f, 0.25f, 1}, -45}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces of the readable name are replaced.
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

TEST_F(TransformTest, SetParentWithoutKeepingWorldKeepsLocalValues) {
    Transform* to = Make("to", {5, 5, 0}, {2, 2, 1});
    Transform* item = Make("item", {1, 0, 0});
    // With false the local (1, 0) is kept and read in the new parent's space, so the item moves in
    // the world: 5 + 2 * 1 = 7.
    item->SetParent(to, false);
    ExpectNear(item->localPosition(), {1, 0, 0});
    ExpectNear(item->position(), {7, 5, 0});
}

TEST_F(TransformTest, SetParentToNullMakesARootKeepingWorld) {
    Transform* from = Make("from", {1, 2, 0}, {2, 2, 1});
    Transform* item = Make("item", {1, 1, 0}, {1, 1, 1}, 0, from);
    // The world place is (1 + 2 * 1, 2 + 2 * 1) = (3, 4), and the old parent's scale of 2 passes
    // into the item's own local scale.
    item->SetParent(nullptr);
    EXPECT_EQ(item->parent(), nullptr);
    ExpectNear(item->position(), {3, 4, 0});
    ExpectNear(item->localScale(), {2, 2, 1});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexesMove) {
    Transform* parent = Make("parent", {});
    Transform* a = Make("a", {}, {1, 1, 1}, 0, parent);
    Transform* b = Make("b", {}, {1, 1, 1}, 0, parent);
    Transform* c = Make("c", {}, {1, 1, 1}, 0, parent);
    EXPECT_EQ(parent->childCount(), 3);
    EXPECT_EQ(parent->GetChild(0), a);
    EXPECT_EQ(c->GetSiblingIndex(), 2);

    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(parent->GetChild(1), a);
    // An index past the end is clamped to the last place: c, a, b becomes c, b, a.
    a->SetSiblingIndex(99);
    EXPECT_EQ(parent->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->Find("b"), b);
    EXPECT_EQ(parent->Find("nobody"), nullptr);

    b->SetParent(nullptr);
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), a);
}

TEST_F(TransformTest, GetChildOutOfRangeThrowsHostError) {
    Transform* parent = Make("parent", {});
    EXPECT_THROW(parent->GetChild(0), HostError);
    EXPECT_THROW(parent->GetChild(-1), HostError);
}

TEST_F(TransformTest, AnObjectCannotGoUnderItsOwnChild) {
    Transform* parent = Make("parent", {});
    Transform* child = Make("child", {}, {1, 1, 1}, 0, parent);
    // Letting this through would close a loop in the hierarchy. The next check asks that the
    // refused call leaves the child's link as it was.
    EXPECT_THROW(parent->SetParent(child), HostError);
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDeactivatesInTheHierarchy) {
    GameObject* off = runtime.CreateObject("off");
    off->SetActive(false);
    GameObject* item = runtime.CreateObject("item");
    // The item's own flag stays on; only the state worked out through its parents changes, so
    // leaving the inactive parent brings it back.
    item->transform()->SetParent(off->transform());
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(item->activeInHierarchy());
    item->transform()->SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
}

}  // namespace
}  // namespace tabby::test
