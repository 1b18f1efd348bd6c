// UI placement, the UI ray cast, buttons and drags, driven through the headless platform.

#include <gtest/gtest.h>

#include "host/button.h"
#include "host/runtime.h"
#include "host/scroll_rect.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "platform/headless/headless_platform.h"

namespace tabby::test {
namespace {

// Records the drag calls it receives. events and stamps grow together in Note, so the same index
// in both describes one call; lastDelta is overwritten by each OnDrag and untouched by begin and
// end.
class DragLog : public Component, public UiDragHandler {
public:
    std::vector<std::string> events;
    std::vector<double> stamps;
    Vec2 lastDelta;
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const PointerEventData& e) override {
        lastDelta = e.delta;
        Note("drag", e);
    }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        events.push_back(what);
        stamps.push_back(e.realtime);
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : platform(runtime, HeadlessOptions{0.02, {540, 960}}) {}

    void SetUp() override {
        canvas = runtime.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // An image element at a canvas anchor point with a size, under `parent`.
    GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, const char* tag = "Untagged") {
        GameObject* o = runtime.CreateObject(name, parent->transform());
        o->SetTag(tag);
        o->AddComponent<UiRect>()->SetFixed(anchor, size);
        o->AddComponent<Image>();
        return o;
    }
    Vec2 Screen(Vec2 canvasPoint) const { return platform.CanvasToScreen(canvasPoint); }

    Runtime runtime;
    HeadlessPlatform platform;
    GameObject* canvas = nullptr;
    // Shared output of the ray casts. A cast replaces what the one before left, so a test can
    // reuse it without clearing.
    std::vector<UiHit> hits;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndScale) {
    EXPECT_FLOAT_EQ(runtime.canvasSize().x, 1080);
    GameObject* panel = runtime.CreateObject("panel", canvas->transform());
    // The margin of 40 leaves 1920 - 80 = 1840 of height. The button hangs from the panel's bottom
    // middle at (540, 40); moved up by 150 its centre is (540, 190), and half of 200 x 100 less
    // gives a corner at (440, 140).
    panel->AddComponent<UiRect>()->SetStretch(40);
    GameObject* button = Element("button", panel, {0.5f, 0}, {200, 100});
    button->transform()->SetLocalPosition({0, 150, 0});

    const Rect p = panel->GetComponent<UiRect>()->canvasRect();
    EXPECT_FLOAT_EQ(p.min.x, 40);
    EXPECT_FLOAT_EQ(p.size.y, 1840);
    Rect b = button->GetComponent<UiRect>()->canvasRect();
    EXPECT_FLOAT_EQ(b.min.x, 440);
    EXPECT_FLOAT_EQ(b.min.y, 140);
    EXPECT_FLOAT_EQ(b.size.x, 200);

    // The button is halved along with its distance from the panel's middle: the width becomes 100,
    // the left edge 540 - 50 = 490 and the bottom edge 550.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});  // about the panel's middle (540, 960)
    b = button->GetComponent<UiRect>()->canvasRect();
    EXPECT_FLOAT_EQ(b.size.x, 100);
    EXPECT_FLOAT_EQ(b.min.x, 490);
    EXPECT_FLOAT_EQ(b.min.y, 960 + (140 - 960) * 0.5f);
}

TEST_F(UiTest, RayCastReturnsEveryHitTopmostFirstWithTags) {
    GameObject* play = Element("play", canvas, {0.5f, 0.5f}, {1080, 1920}, "PanelGamePlay");
    Element("pause", play, {0.5f, 0.5f}, {300, 300}, "Button");
    // Centred at (108, 192), far from the cast points, so it must stay out of the hits although it
    // lies on the same panel.
    Element("elsewhere", play, {0.1f, 0.1f}, {50, 50}, "Button");
    GameObject* overlay = runtime.CreateObject("Overlay");
    // The higher sorting order puts this whole canvas in front of the first one, so the toast
    // comes before "pause".
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Element("toast", overlay, {0.5f, 0.5f}, {600, 100}, "Toast");

    runtime.RaycastUi({540, 960}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].tag, "Toast");
    EXPECT_EQ(hits[1].object->name(), "pause");
    EXPECT_EQ(hits[2].tag, "PanelGamePlay");

    // At y = 1500 the point is above the toast (910 to 1010) and "pause" (810 to 1110), which
    // leaves only the full-size panel.
    runtime.RaycastUi({540, 1500}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].tag, "PanelGamePlay");
}

TEST_F(UiTest, RayCastSkipsInactiveDisabledAndNonTargetGraphics) {
    GameObject* a = Element("a", canvas, {0.5f, 0.5f}, {100, 100});
    GameObject* b = Element("b", canvas, {0.5f, 0.5f}, {100, 100});
    GameObject* c = Element("c", canvas, {0.5f, 0.5f}, {100, 100});
    GameObject* d = Element("d", canvas, {0.5f, 0.5f}, {100, 100});
    // The four graphics share one spot and three are put out of reach in different ways: an
    // inactive object, a disabled graphic and one that is no ray cast target. The hit count is the
    // real check, since d was added last.
    a->SetActive(false);
    b->GetComponent<Image>()->SetEnabled(false);
    c->GetComponent<Image>()->raycastTarget = false;
    runtime.RaycastUi({540, 960}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, d);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    runtime.RaycastUi({540, 960}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(UiTest, RayCastAtThePointerUsesTheSampleBeingDispatched) {
    class Probe : public UpdatingComponent {
    public:
        std::vector<std::string> seen;

    protected:
        void OnUpdate() override {
            std::vector<UiHit> hits;
            // Cast from inside the update, so the result depends on which pointer sample the frame
            // is handling. An empty string stands for no hit.
            runtime().RaycastUiAtPointer(hits);
            seen.push_back(hits.empty() ? "" : std::string(hits[0].tag));
        }
    };
    Element("panel", canvas, {0.5f, 0.5f}, {200, 200}, "PanelGamePlay");
    auto* probe = runtime.CreateObject("probe")->AddComponent<Probe>();
    platform.PointerDown(Screen({540, 960}));
    platform.RunFrames(1);
    // The panel covers 440 to 640 by 860 to 1060, so this sample misses it and the second frame
    // must record no tag.
    platform.PointerMove(Screen({100, 100}));
    platform.RunFrames(1);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"PanelGamePlay", ""}));
}

TEST_F(UiTest, ButtonListenersRunInOrderOnlyWhileInteractable) {
    GameObject* o = Element("button", canvas, {0.5f, 0.5f}, {200, 100});
    auto* button = o->AddComponent<Button>();
    std::vector<int> order;
    button->onClick().AddListener([&] { order.push_back(1); });
    button->onClick().AddListener([&] { order.push_back(2); });
    platform.Tap(Screen({540, 960}));
    platform.RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    button->interactable = false;
    platform.Tap(Screen({540, 960}));
    platform.RunFrames(1);
    EXPECT_EQ(order.size(), 2u);

    button->interactable = true;
    platform.Tap(Screen({900, 300}));
    platform.RunFrames(1);
    EXPECT_EQ(order.size(), 2u) << "a tap elsewhere clicks nothing";
}

TEST_F(UiTest, AClickFindsTheButtonAboveTheHitGraphicAndNeedsReleaseOverIt) {
    // The holder has the Button but no graphic, so a ray can hit only the label below it. The
    // click has to climb from the label to its parent.
    GameObject* holder = runtime.CreateObject("holder", canvas->transform());
    holder->AddComponent<UiRect>()->SetFixed({0.5f, 0.5f}, {200, 100});
    auto* button = holder->AddComponent<Button>();
    Element("label", holder, {0.5f, 0.5f}, {200, 100});
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    platform.Tap(Screen({540, 960}));
    platform.RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // Press, move and release are queued together and handled in order within one frame. The
    // release at y = 1500 is outside the button's 910 to 1010.
    platform.PointerDown(Screen({540, 960}));
    platform.PointerMove(Screen({540, 1500}));
    platform.PointerUp(Screen({540, 1500}));
    platform.RunFrames(1);
    EXPECT_EQ(clicks, 1) << "released away from the button";
}

TEST_F(UiTest, ListenersAddedDuringAClickJoinFromTheNextClick) {
    GameObject* o = Element("button", canvas, {0.5f, 0.5f}, {200, 100});
    auto* button = o->AddComponent<Button>();
    int late = 0;
    // The listener adds to the list that is being run. The first click leaves two listeners
    // without calling the new one; the second calls it once and adds a third, so late is 1 and not
    // 2.
    button->onClick().AddListener([&] { button->onClick().AddListener([&] { ++late; }); });
    button->Click();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(button->onClick().listenerCount(), 2u);
    button->Click();
    EXPECT_EQ(late, 1);
}

TEST_F(UiTest, DragEventsGoToTheNearestHandlerWithRealTimeStampsAndCancelTheClick) {
    GameObject* view = Element("view", canvas, {0.5f, 0.5f}, {1080, 800});
    auto* log = view->AddComponent<DragLog>();
    GameObject* item = Element("item", view, {0.5f, 0.5f}, {200, 200});
    int clicks = 0;
    item->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });

    // With the game clock stopped, only the real clock can supply the stamps. At 0.02 s a frame,
    // the move past the threshold comes in the third frame (0.06) and the release in the fourth
    // (0.08). The release also carries a last drag step of 340 - 440 = -100.
    runtime.time().SetTimeScale(0);
    platform.PointerDown(Screen({540, 960}));
    platform.RunFrames(1);
    platform.PointerMove(Screen({545, 960}));  // within the drag threshold
    platform.RunFrames(1);
    EXPECT_TRUE(log->events.empty());
    platform.PointerMove(Screen({440, 960}));
    platform.RunFrames(1);
    platform.PointerUp(Screen({340, 960}));
    platform.RunFrames(1);

    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_NEAR(log->lastDelta.x, -100, 0.01);
    EXPECT_NEAR(log->stamps.front(), 0.06, 1e-9) << "stamped on the real clock, though the game clock stands";
    EXPECT_NEAR(log->stamps.back(), 0.08, 1e-9);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ScrollRectMovesItsContentAlongTheAllowedAxis) {
    GameObject* view = Element("view", canvas, {0.5f, 0.5f}, {1080, 800});
    GameObject* content = runtime.CreateObject("content", view->transform());
    content->AddComponent<UiRect>()->SetStretch();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->transform();
    scroll->vertical = false;
    // Without inertia the content stops with the pointer, so its final place depends on the drag
    // alone.
    scroll->inertia = false;

    // The pointer goes from x = 700 to 400, and the full -300 must reach the content with nothing
    // lost to the drag threshold. The 140 it climbs is dropped because vertical is off.
    platform.PointerDown(Screen({700, 960}));
    platform.PointerMove(Screen({600, 1000}));
    platform.PointerMove(Screen({400, 1100}));
    platform.PointerUp(Screen({400, 1100}));
    platform.RunFrames(1);
    EXPECT_NEAR(content->transform()->localPosition().x, -300, 0.01);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 0);
    EXPECT_FALSE(scroll->dragging());
}

}  // namespace
}  // namespace tabby::test
