// The cat: the tail and the head after the first move, the walk at `speed`, the idle
// countdown after arrival, the blink, the happy face on a full board and the paws at bends.

#include "board/BodyPaws.h"
#include "board/cell_visual.h"
#include "host/animator.h"
#include "host/sprite_renderer.h"
#include "tests/board/board_fixture.h"

namespace tabby::testing {
namespace {

class CatTest : public BoardTest {
protected:
    void StartCorridor(float speed) {
        random.Queue(1);  // skin 1
        Start({Square(1), Square(2), Corridor(3)}, [speed](Manager& m) { m.speed = speed; });
        Load(3);
    }
    Animator& SkinAnimator() {
        return *manager().transCat->GetChild(manager().indexTypeCat)->gameObject()->GetComponent<Animator>();
    }
    int AnimationIndex() { return SkinAnimator().GetInteger("Index"); }
    float DistanceToTarget() {
        const Vec3 d = manager().target->position() - manager().transCat->position();
        return Vec2{d.x, d.y}.Length();
    }
    GameObject* StartPiece() { return manager().BtnGrid.front()->transform()->GetChild(4)->gameObject(); }
    // Which frames (walk 0, walk 1, idle 0, blink, happy 0, happy 1) of the shown skin are active.
    std::string HeadFrames() {
        Transform* skin = manager().transCat->GetChild(manager().indexTypeCat);
        std::string mask;
        for (int i = 0; i < skin->childCount(); ++i) mask += skin->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
        return mask;
    }
    // Which bend's paws a visual shows, as a mask over left-up, right-up, left-down, right-down.
    static std::string Paws(GameObject* visual) {
        Transform* paws = visual->transform()->GetChild(CellVisual::kPaws);
        std::string mask;
        for (int i = 0; i < paws->childCount(); ++i) mask += paws->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
        return mask;
    }
};

TEST_F(CatTest, TheFirstMoveShowsTheTailAndTheTurnedHeadOnTheStartCell) {
    StartCorridor(5);
    const Vec3 start = VisualAt(At(4, 1))->transform()->position();
    Drag({At(4, 1), At(4, 2)});
    // The drag's frame has walked the head one step already; look at the state the touch left.
    GameObject* resting = StartPiece()->transform()->GetChild(0)->gameObject();
    GameObject* tail = StartPiece()->transform()->GetChild(1)->gameObject();
    EXPECT_FALSE(resting->activeSelf());
    EXPECT_TRUE(tail->activeSelf());
    GameObject* right = tail->transform()->GetChild(1)->gameObject();
    EXPECT_TRUE(right->activeSelf());
    for (int skin = 0; skin < 3; ++skin) EXPECT_EQ(right->transform()->GetChild(skin)->gameObject()->activeSelf(), skin == 1);
    EXPECT_TRUE(manager().transCat->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(manager().transCat->localEulerAngles().z, 90);
    EXPECT_EQ(manager().target->position(), VisualAt(At(4, 2))->transform()->position());
    EXPECT_GT(manager().transCat->position().x, start.x);
    EXPECT_FLOAT_EQ(manager().transCat->position().y, start.y);
    // The head was hidden when the walk was asked for, so its animator starts from its default.
    EXPECT_EQ(AnimationIndex(), 0);
    Drag({At(4, 2), At(4, 3)});
    EXPECT_EQ(AnimationIndex(), 1) << "with the head shown, a move sets the walk";
}

TEST_F(CatTest, SteppingBackToTheStartHidesTheHeadAndShowsTheRestingCat) {
    StartCorridor(5);
    Drag({At(4, 1), At(4, 2), At(4, 1)});
    EXPECT_FALSE(manager().transCat->gameObject()->activeSelf());
    EXPECT_TRUE(StartPiece()->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(StartPiece()->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(CatTest, TheHeadWalksAtSpeedWithoutOvershootingAndIgnoresTinyGaps) {
    StartCorridor(5);
    RunFrames(20);
    const Vec3 from = manager().transCat->position();
    manager().target->SetPosition(from + Vec3{0.5f, 0, 0});
    for (int frame = 1; frame <= 4; ++frame) {
        RunFrames(1);
        EXPECT_NEAR(manager().transCat->position().x - from.x, 0.1f * static_cast<float>(frame), 1e-4) << frame;
    }
    // World positions go through the board's scale, so "there" is to a float's rounding.
    const auto gap = [&] { return (manager().transCat->position() - manager().target->position()).xy().Length(); };
    RunFrames(1);
    EXPECT_LT(gap(), 1e-5f) << "there after five frames";
    RunFrames(3);
    EXPECT_LT(gap(), 1e-5f) << "and stays";

    const Vec3 here = manager().transCat->position();
    manager().target->SetPosition(here + Vec3{0.009f, 0.012f, 0});  // 0.015 away
    RunFrames(5);
    EXPECT_EQ(manager().transCat->position(), here);
    EXPECT_NEAR(manager().xDistance, 0.015f, 1e-5);
}

TEST_F(CatTest, TheHeadGoesIdleAboutAFifthOfASecondAfterArrivingAndStaysIdle) {
    StartCorridor(100);  // one frame per cell
    Drag({At(4, 1), At(4, 2), At(4, 3)});
    EXPECT_EQ(AnimationIndex(), 1);
    RunFrames(1);
    ASSERT_LT(DistanceToTarget(), 0.02f);
    RunFrames(5);  // 0.1 s after arrival
    EXPECT_EQ(AnimationIndex(), 1);
    RunFrames(10);  // 0.3 s
    EXPECT_EQ(AnimationIndex(), 0);

    // While it rests, the idle value is set again every 0.2 s or so.
    SkinAnimator().SetInteger("Index", 1);
    RunFrames(13);
    EXPECT_EQ(AnimationIndex(), 0);
}

TEST_F(CatTest, TheWalkKeepsGoingWithoutAnIdleCountdownOnTheWay) {
    StartCorridor(2);  // 0.45 s per cell
    Drag({At(4, 1), At(4, 2), At(4, 3)});
    ASSERT_EQ(AnimationIndex(), 1);
    for (int frame = 0; frame < 30; ++frame) {  // 0.6 s, well past the idle delay
        RunFrames(1);
        ASSERT_GT(DistanceToTarget(), 0.02f);
        EXPECT_EQ(AnimationIndex(), 1) << "frame " << frame;
        EXPECT_FALSE(manager().isIdleCat);
    }
}

TEST_F(CatTest, SetIdleCatStartsTheCountdownEvenOnTheWay) {
    StartCorridor(2);
    Drag({At(4, 1), At(4, 2), At(4, 3)});
    manager().SetIdleCat();
    RunFrames(12);  // 0.24 s, still walking
    ASSERT_GT(DistanceToTarget(), 0.02f);
    EXPECT_EQ(AnimationIndex(), 0);
    EXPECT_FALSE(manager().isIdleCat) << "the countdown ran out and ended";
}

TEST_F(CatTest, ACutBackSlidesTheCatWithoutTouchingTheIdleCountdown) {
    random.Queue(0);
    Start({Square(1), Square(2), NineCells(3)}, [](Manager& m) { m.speed = 100; });
    Load(3);
    Drag({At(2, 2), At(2, 3), At(3, 3), At(3, 2)});
    RunFrames(4);  // arrived, idle countdown running
    ASSERT_TRUE(manager().isIdleCat);
    Drag({At(3, 2), At(2, 2)});  // cut back to the start cell
    EXPECT_TRUE(manager().isIdleCat) << "a cut back leaves the countdown running";
    EXPECT_EQ(manager().target->position(), VisualAt(At(2, 2))->transform()->position());

    Drag({At(2, 2), At(2, 3)});  // a move starts the walk and ends the countdown
    EXPECT_FALSE(manager().isIdleCat);
}

TEST_F(CatTest, TheStartPieceCarriesTheSkinOfItsLevel) {
    random.Queue(2);
    Start({Square(1), Square(2), Corridor(3)});
    Load(3);
    GameObject* tail = StartPiece()->transform()->GetChild(1)->gameObject();
    for (int d = 0; d < 4; ++d) {
        Transform* direction = tail->transform()->GetChild(d);
        for (int skin = 0; skin < 3; ++skin) EXPECT_EQ(direction->GetChild(skin)->gameObject()->activeSelf(), skin == 2);
    }
}

TEST(BendBetween, NamesTheBendOfTwoNeighboursInEitherOrder) {
    using namespace Direction;
    const struct {
        int back, ahead, bend;
    } cases[] = {{kLeft, kUp, CellVisual::kBendLeftUp},       {kUp, kLeft, CellVisual::kBendLeftUp},
                 {kRight, kUp, CellVisual::kBendRightUp},     {kUp, kRight, CellVisual::kBendRightUp},
                 {kLeft, kDown, CellVisual::kBendLeftDown},   {kDown, kLeft, CellVisual::kBendLeftDown},
                 {kRight, kDown, CellVisual::kBendRightDown}, {kDown, kRight, CellVisual::kBendRightDown},
                 {kLeft, kRight, -1},                         {kUp, kDown, -1},
                 {kNone, kUp, -1},                            {kLeft, kNone, -1}};
    for (const auto& c : cases) EXPECT_EQ(BendBetween(c.back, c.ahead), c.bend) << c.back << " then " << c.ahead;
}

// The snake of the nine-cell square turns four times; each bend shows the paws of its own turn,
// straight runs, the two ends and cells off the path show none, and a step back takes them away.
TEST_F(CatTest, PawsShowWhereTheBodyTurnsAndGoWithIt) {
    random.Queue(1);
    Start({Square(1), Square(2), NineCells(3)}, [](Manager& m) { m.speed = 100; });
    Load(3);
    Drag({At(2, 2), At(2, 3), At(2, 4), At(3, 4), At(3, 3), At(3, 2)});
    RunFrames(1);
    const struct {
        GridPosition at;
        const char* paws;
    } drawn[] = {{At(2, 2), "0000"}, {At(2, 3), "0000"}, {At(2, 4), "0010"}, {At(3, 4), "1000"},
                 {At(3, 3), "0000"}, {At(3, 2), "0000"}, {At(4, 2), "0000"}};
    for (const auto& c : drawn) EXPECT_EQ(Paws(VisualAt(c.at)), c.paws) << c.at.row << "," << c.at.column;
    // The paws wear the body's colour.
    const SpriteRenderer* paw = VisualAt(At(2, 4))->transform()->GetChild(CellVisual::kPaws)->GetChild(2)->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(paw->color, VisualAt(At(2, 4))->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>()->color);

    Drag({At(3, 2), At(4, 2)});  // the head cell of before is a bend now
    RunFrames(1);
    EXPECT_EQ(Paws(VisualAt(At(3, 2))), "0001");
    Drag({At(4, 2), At(3, 2), At(3, 3)});  // two steps back
    RunFrames(1);
    EXPECT_EQ(Paws(VisualAt(At(3, 2))), "0000");
    EXPECT_EQ(Paws(VisualAt(At(3, 4))), "1000");
    EXPECT_EQ(Paws(VisualAt(At(3, 3))), "0000") << "the head cell";
}

TEST_F(CatTest, TheRestingHeadBlinksNowAndThenAndSmilesOnAFullBoard) {
    StartCorridor(100);
    Drag({At(4, 1), At(4, 2), At(4, 3)});
    RunFrames(20);  // arrived and idle
    int open = 0, blinking = 0;
    for (int frame = 0; frame < 250; ++frame) {  // five seconds
        RunFrames(1);
        const std::string frames = HeadFrames();
        open += frames == "001000";
        blinking += frames == "000100";
    }
    EXPECT_GT(open, 200) << "eyes open most of the time";
    EXPECT_GT(blinking, 10) << "and shut for a blink";
    EXPECT_LT(blinking, 40);

    Drag({At(4, 3), At(4, 4), At(4, 5)});
    ASSERT_TRUE(manager().isWin);
    RunFrames(2);
    const std::string frames = HeadFrames();
    EXPECT_TRUE(frames == "000010" || frames == "000001") << frames;
    RunFrames(30);  // the happy frames alternate and stay
    EXPECT_TRUE(HeadFrames() == "000010" || HeadFrames() == "000001") << HeadFrames();
}

}  // namespace
}  // namespace tabby::testing
