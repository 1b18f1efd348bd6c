// Pointer input: the sweep along a drag, pressing, and the screen <-> world mapping.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "host/box_collider.h"
#include "host/camera.h"
#include "host/pointer_sweep.h"
#include "host/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tests/host/recorder.h"

namespace tabby::test {
namespace {

// `expected` is the fraction of the way from `from` to `to` at which the segment enters the box,
// so 0 is the start point and 1 the end.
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
        // Crossing from x = -1 to 2 covers 3 units and meets the edge at x = 0 after 1 of them,
        // hence 1/3; the diagonal from -0.5 to 1.5 meets the corner after 0.5 of 2, hence 0.25.
        EXPECT_NEAR(t, c.expected, 1e-5) << c.what;
    }
}

// A start strictly inside is no entry, while a start on the edge that heads inward enters at 0.
// Running along an edge or touching a corner never reaches the inside, so both expect a negative
// result.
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

// Four unit cells around the corner (1, 1): 0 bottom left, 1 bottom right, 2 top left,
// 3 top right. A stroke goes from `from` to `to` in `samples` steps, each sample on a pixel
// grid of 144 pixels per cell whose pixels do not line up with the corner, the way a finger
// reaches the sweep in whole pixels.
struct CornerCase {
    const char* what;
    Vec2 from;
    Vec2 to;
    // Cell indexes in the order the stroke enters them; the cell it starts in is not listed.
    std::vector<std::size_t> entered;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's text in failure
// messages in place of its raw bytes.
void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.what; }

class SweepAroundACorner : public ::testing::TestWithParam<CornerCase> {};

Vec2 OnPixel(Vec2 p) {
    constexpr float kPerCell = 144;
    constexpr float kOffset = 0.37f;  // the corner falls between pixels
    // For v = 1 this gives 144.37, rounded to 144, less 0.37 and divided by 144: about 0.9974. No
    // snapped point lies exactly on the shared edges.
    auto snap = [](float v) { return (std::round(v * kPerCell + kOffset) - kOffset) / kPerCell; };
    return {snap(p.x), snap(p.y)};
}

TEST_P(SweepAroundACorner, EntersOnlyTheCellsTheStrokeCrosses) {
    const CornerCase& c = GetParam();
    // Each Rect is a corner and a size, so {{1, 0}, {1, 1}} covers x from 1 to 2 and y from 0 to
    // 1.
    const Rect cells[] = {{{0, 0}, {1, 1}}, {{1, 0}, {1, 1}}, {{0, 1}, {1, 1}}, {{1, 1}, {1, 1}}};
    // The same stroke must give the same cells however it is cut up. With 1 sample it is a single
    // jump; with 120 a stroke one cell long moves about 1.2 pixels per step.
    for (int samples : {1, 2, 3, 5, 8, 33, 120}) {
        std::vector<SweepHit> hits;
        Vec2 last = OnPixel(c.from);
        for (int i = 1; i <= samples; ++i) {
            const Vec2 next = OnPixel(c.from + (c.to - c.from) * (static_cast<float>(i) / samples));
            // The hits of every step gather in one list, so their order is the order along the
            // whole stroke.
            SweepBoxes(last, next, cells, 4, hits);
            // Each step starts where the last one ended, which leaves no gap in which an edge
            // could be missed.
            last = next;
        }
        std::vector<std::size_t> entered;
        for (const SweepHit& hit : hits) entered.push_back(hit.index);
        EXPECT_EQ(entered, c.entered) << c.what << ", " << samples << " samples";
    }
}

// Snapping shifts strokes by less than a pixel, and such slivers must not count: along the shared
// edge the stroke really runs at x = 0.9974, just inside the left cells, yet enters nothing. A
// tenth of a cell is a real crossing: on y = x - 0.1 the stroke passes x = 1 at y = 0.9, into cell
// 1, then y = 1 at x = 1.1, into cell 3.
INSTANTIATE_TEST_SUITE_P(
    Strokes, SweepAroundACorner,
    ::testing::Values(CornerCase{"diagonal through the corner", {0.5f, 0.5f}, {1.5f, 1.5f}, {3}},
                      CornerCase{"the other diagonal through the corner", {1.5f, 0.5f}, {0.5f, 1.5f}, {2}},
                      CornerCase{"along the shared edge", {1, 0.2f}, {1, 1.8f}, {}},
                      CornerCase{"a tenth of a cell below the corner", {0.5f, 0.4f}, {1.5f, 1.4f}, {1, 3}},
                      CornerCase{"a tenth of a cell above the corner", {0.4f, 0.5f}, {1.4f, 1.5f}, {2, 3}},
                      CornerCase{"straight across an edge", {0.5f, 0.5f}, {1.5f, 0.5f}, {1}},
                      CornerCase{"ending just past the edge", {0.5f, 0.5f}, {1.1f, 0.5f}, {1}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            // Test names cannot hold spaces, so "straight across an edge" becomes
            // "straight_across_an_edge". The cast is needed because isalnum is undefined for
            // negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// A row of unit cells centred on x = 0..count-1 at y = 0, each with a collider.
class PointerTest : public ::testing::Test {
protected:
    PointerTest() : platform(runtime, HeadlessOptions{0.02, {540, 960}}) {}
    void SetUp() override {
        GameObject* camera = runtime.CreateObject("Camera");
        // Half the visible height is 6 units, so 960 pixels show 12 units at 80 pixels each. The
        // 540 pixel width then shows 6.75 units, x from -0.375 to 6.375, which keeps all seven
        // cell centres on screen.
        camera->AddComponent<Camera>()->orthographicSize = 6;
        camera->transform()->SetLocalPosition({3, 0, -10});
        for (int i = 0; i < 7; ++i) {
            GameObject* cell = runtime.CreateObject("cell" + std::to_string(i));
            cell->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
            cell->AddComponent<BoxCollider>();
            cell->AddComponent<Recorder>(&journal, std::to_string(i));
        }
        runtime.RunFrame(0.02);
        // Drops what the recorders wrote during setup, so each test starts from an empty journal.
        journal.clear();
    }
    Vec2 At(float x, float y) const { return platform.WorldToScreen({x, y, 0}); }
    Journal Enters() const {
        Journal out;
        for (const std::string& e : journal) {
            // The size check keeps `size() - 6` from wrapping below zero and skips an entry with
            // an empty label; "3:Enter" yields "3".
            if (e.size() > 6 && e.compare(e.size() - 6, 6, ":Enter") == 0) out.push_back(e.substr(0, e.size() - 6));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the journal outlives the runtime and the
    // recorders that point to it.
    Journal journal;
    Runtime runtime;
    HeadlessPlatform platform;
};

TEST_F(PointerTest, ADragFromOneCellToAnotherThreeAwayEntersTheCellsBetweenInOrder) {
    platform.PointerDown(At(1, 0));
    // One sample jumps three cells, so 2 and 3 can only be found by sweeping the line; 1 comes
    // from the press itself.
    platform.PointerMove(At(4, 0.1f));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"1", "2", "3", "4"}));
}

TEST_F(PointerTest, ADragBackwardsEntersInItsOwnOrderAndASlowSlideEntersEachCellOnce) {
    platform.PointerDown(At(5.2f, 0));
    // Many small samples fall inside the same cell, but each cell counts once, when its edge is
    // crossed: cell 4 at x = 4.5, cell 3 at 3.5.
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
    // The release ended the stroke, so this move back over the row enters nothing.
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
    // The line from (2, 3) to (3, 0) is at x = 2.83 when it reaches the row's top edge at y = 0.5,
    // so it comes down into cell 3 without entering 2 again.
    platform.PointerMove(At(3, 0));
    platform.RunFrames(1);
    EXPECT_EQ(Enters(), (Journal{"0", "1", "2", "3"}));
}

TEST_F(PointerTest, InactiveOrDisabledCollidersAreNotEntered) {
    runtime.FindObject("cell2")->SetActive(false);
    // Cell 2 is switched off as an object and cell 3 only in its collider; the sweep passes over
    // both and goes on to 4.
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
    // The doubled cell spans x from -1 to 1 and y from -5 to -3. Without the parent's scale it
    // would end at x = 0.5 and y = -4.5, and this press would miss.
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
    // Screen (0, 0) is the top left. The half width is 6 * 540 / 960 = 3.375 units, so the left
    // edge lies at 3 - 3.375 = -0.375.
    EXPECT_FLOAT_EQ(corner.x, 3 - 6 * 540.0f / 960.0f);
    const Vec2 back = mapping.WorldToScreen(mapping.ScreenToWorld({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
    // The bottom left of the screen is the canvas origin, unlike the screen's own origin at the
    // top left.
    const Vec2 canvas = mapping.ScreenToCanvas({0, 960});
    EXPECT_FLOAT_EQ(canvas.x, 0);
    EXPECT_FLOAT_EQ(canvas.y, 0);
    EXPECT_FLOAT_EQ(mapping.canvasSize().x, 1080);
}

}  // namespace
}  // namespace tabby::test
