// Pointer input: the sweep along a drag, pressing, and the screen <-> world mapping.

#include <gtest/gtest.h>

#include "host/box_collider.h"
#include "host/camera.h"
#include "host/pointer_sweep.h"
#include "host/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tests/host/recorder.h"

namespace tabby::test {
namespace {

struct EntryCase {
    const char* what;
    Vec2 from;
    Vec2 to;
    float expected;  // negative: not entered
};

class SegmentEntryTable : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SegmentEntryTable, EntersOnlyAcrossTheInside) {
    const EntryCase& c = GetParam();
    const Rect box{{0, 0}, {1, 1}};
    const float t = SegmentEntry(c.from, c.to, box);
    if (c.expected < 0) {
        EXPECT_LT(t, 0) << c.what;
    } else {
        EXPECT_NEAR(t, c.expected, 1e-5) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentEntryTable,
    ::testing::Values(EntryCase{"crosses from the left", {-1, 0.5f}, {2, 0.5f}, 1.0f / 3},
                      EntryCase{"stops inside", {-1, 0.5f}, {0.5f, 0.5f}, 2.0f / 3},
                      EntryCase{"starts inside", {0.5f, 0.5f}, {3, 0.5f}, -1},
                      EntryCase{"stops short", {-3, 0.5f}, {-0.5f, 0.5f}, -1},
                      EntryCase{"runs along the edge", {-1, 1}, {2, 1}, -1},
                      EntryCase{"touches the corner only", {-1, 0}, {1, 2}, -1},
                      EntryCase{"misses above", {-1, 1.5f}, {2, 1.5f}, -1},
                      EntryCase{"diagonal through", {-0.5f, -0.5f}, {1.5f, 1.5f}, 0.25f},
                      EntryCase{"from the edge inward", {0, 0.5f}, {0.5f, 0.5f}, 0.0f}));

// A row of unit cells centred on x = 0..count-1 at y = 0, each with a collider.
class PointerTest : public ::testing::Test {
protected:
    PointerTest() : platform(runtime, HeadlessOptions{0.02, {540, 960}}) {}
    void SetUp() override {
        GameObject* camera = runtime.CreateObject("Camera");
        camera->AddComponent<Camera>()->orthographicSize = 6;
        camera->transform()->SetLocalPosition({3, 0, -10});
        for (int i = 0; i < 7; ++i) {
            GameObject* cell = runtime.CreateObject("cell" + std::to_string(i));
            cell->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
            cell->AddComponent<BoxCollider>();
            cell->AddComponent<Recorder>(&journal, std::to_string(i));
        }
        runtime.RunFrame(0.02);
        journal.clear();
    }
    Vec2 At(float x, float y) const { return platform.WorldToScreen({x, y, 0}); }
    Journal Enters() const {
        Journal out;
        for (const std::string& e : journal) {
            if (e.size() > 6 && e.compare(e.size() - 6, 6, ":Enter") == 0) out.push_back(e.substr(0, e.size() - 6));
        }
        return out;
    }

    Journal journal;
    Runtime runtime;
    HeadlessPlatform platform;
};

TEST_F(PointerTest, ADragFromOneCellToAnotherThreeAwayEntersTheCellsBetweenInOrder) {
    platform.PointerDown(At(1, 0));
    platform.PointerMove(At(4, 0.1f));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"1", "2", "3", "4"}));
}

TEST_F(PointerTest, ADragBackwardsEntersInItsOwnOrderAndASlowSlideEntersEachCellOnce) {
    platform.PointerDown(At(5.2f, 0));
    for (float x = 5.0f; x >= 2.0f; x -= 0.1f) platform.PointerMove(At(x, 0));
    platform.PointerUp(At(2.0f, 0));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"5", "4", "3", "2"}));
}

TEST_F(PointerTest, APointerThatIsNotPressedEntersNothing) {
    platform.PointerMove(At(0, 0));
    platform.PointerMove(At(6, 0));
    platform.RunFrames(1);
    platform.PointerDown(At(6, 0));
    platform.PointerUp(At(6, 0));
    platform.PointerMove(At(3, 0));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"6"})) << "only the press counts";
}

TEST_F(PointerTest, SamplesAcrossFramesJoinIntoOneStroke) {
    platform.PointerDown(At(0, 0));
    platform.RunFrames(1);
    platform.PointerMove(At(2, 0));
    platform.RunFrames(1);
    platform.PointerMove(At(2, 3));
    platform.RunFrames(1);
    platform.PointerMove(At(3, 0));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"0", "1", "2", "3"}));
}

TEST_F(PointerTest, InactiveOrDisabledCollidersAreNotEntered) {
    runtime.FindObject("cell2")->SetActive(false);
    runtime.FindObject("cell3")->GetComponent<BoxCollider>()->SetEnabled(false);
    platform.PointerDown(At(0, 0));
    platform.PointerMove(At(6, 0));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"0", "1", "4", "5", "6"}));
}

TEST_F(PointerTest, ACellScaledByItsParentIsHitWhereItIsDrawn) {
    GameObject* board = runtime.CreateObject("board");
    board->transform()->SetLocalPosition({0, -4, 0});
    board->transform()->SetLocalScale({2, 2, 1});
    GameObject* big = runtime.CreateObject("big", board->transform());
    big->AddComponent<BoxCollider>();
    big->AddComponent<Recorder>(&journal, "big");
    platform.PointerDown(At(0.9f, -4.9f));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"big"}));
}

TEST_F(PointerTest, ScreenAndWorldMapThroughTheCamera) {
    const ScreenMapping mapping = runtime.mapping();
    const Vec2 middle = mapping.ScreenToWorld({270, 480});
    EXPECT_FLOAT_EQ(middle.x, 3);
    EXPECT_FLOAT_EQ(middle.y, 0);
    const Vec2 corner = mapping.ScreenToWorld({0, 0});
    EXPECT_FLOAT_EQ(corner.y, 6) << "size is half the visible height";
    EXPECT_FLOAT_EQ(corner.x, 3 - 6 * 540.0f / 960.0f);
    const Vec2 back = mapping.WorldToScreen(mapping.ScreenToWorld({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
    const Vec2 canvas = mapping.ScreenToCanvas({0, 960});
    EXPECT_FLOAT_EQ(canvas.x, 0);
    EXPECT_FLOAT_EQ(canvas.y, 0);
    EXPECT_FLOAT_EQ(mapping.canvasSize().x, 1080);
}

}  // namespace
}  // namespace tabby::test
