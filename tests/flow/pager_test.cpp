// The paged level lists: release snaps to the nearest page, a short fast swipe turns one page,
// the arrow buttons turn pages and the dots follow.
#include <string>

#include "flow/ScrollSnapRect.h"
#include "host/scroll_rect.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// A page's width in canvas units. The content moves left as pages advance, so page n rests at x =
// -n * kPage.
constexpr float kPage = 1080;

class Pager : public ::testing::Test {
protected:
    // With 25 solved the next level is 26, on page 25 / 20 = 1. That is the middle one of three
    // pages, so a test can turn either way from the start.
    void SetUp() override {
        game.store.SetInt("LevelN1", 25);  // opens on page 1
        game.Start();
        game.TapAndFade("BtnMenu");
        game.TapAndFade("BtnPack1");
        pager = game.Find("LevelList1")->GetComponent<ScrollSnapRect>();
    }
    float contentX() { return game.Find("Content1")->transform()->localPosition().x; }
    // Drags across the list by `dx` canvas units in `steps` moves, one frame apart.
    void Drag(float dx, int steps) {
        Vec2 start = game.platform.CanvasToScreen({540, 900});
        game.platform.PointerDown(start);
        game.Frames(1);
        // The number of steps sets the speed, since each gets a frame of its own. Two steps are
        // released three frames after the press, thirty steps after 31 frames.
        for (int i = 1; i <= steps; ++i) {
            game.platform.PointerMove({start.x + dx * static_cast<float>(i) / static_cast<float>(steps), start.y});
            game.Frames(1);
        }
        game.platform.PointerUp({start.x + dx, start.y});
        game.Frames(1);
    }
    // Long enough for a glide to end, after which the content can be compared with an exact page
    // position.
    void Glide() { game.Seconds(1.5); }
    std::string Dot(int page) {
        return game.Find("PageDots1")->transform()->GetChild(page)->gameObject()->GetComponent<Image>()->sprite;
    }
    GameScenario game;
    ScrollSnapRect* pager = nullptr;
};

TEST_F(Pager, OpensOnThePageOfTheNextLevelWithItsDot) {
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FLOAT_EQ(contentX(), -kPage);
    EXPECT_EQ(Dot(1), "page_dot_on");
    EXPECT_EQ(Dot(0), "page_dot_off");
    EXPECT_EQ(Dot(2), "page_dot_off");
    EXPECT_FLOAT_EQ(pager->pageSize(), kPage);
}

// 300 units is less than half a page, 540, so snapping to the nearest page would go back to page
// 1. The turn comes from the swipe being quick.
TEST_F(Pager, AShortFastSwipeTurnsOnePage) {
    Drag(-300, 2);
    EXPECT_TRUE(pager->gliding());
    Glide();
    EXPECT_FALSE(pager->gliding());
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_FLOAT_EQ(contentX(), -2 * kPage) << "set exactly on the page at the end";
    EXPECT_EQ(Dot(2), "page_dot_on");
    // Speed left in the scroll view would carry the content off the page again after the glide.
    EXPECT_EQ(game.Find("LevelList1")->GetComponent<ScrollRect>()->velocity, Vec2{});

    Drag(300, 2);
    Glide();
    EXPECT_EQ(pager->currentPage(), 1) << "and back the other way";
}

// From -1080, a drag of -300 reaches -1380, short of the midpoint at -1620, so page 1 is nearest.
// A drag of -700 reaches -1780, past the midpoint, and page 2 at -2160 is nearest.
TEST_F(Pager, ASlowDragSnapsToTheNearestPage) {
    Drag(-300, 30);  // half a second
    Glide();
    EXPECT_EQ(pager->currentPage(), 1) << "not far enough for the next page";
    EXPECT_FLOAT_EQ(contentX(), -kPage);
    Drag(-700, 30);
    Glide();
    EXPECT_EQ(pager->currentPage(), 2);
}

// A quick drag of 60 units is too short to count as a swipe. The second drag reaches the last
// page, and the third, although quick and long enough, has to come back to the same position.
TEST_F(Pager, AFastSwipeThatIsTooShortOrBeyondThePagesStays) {
    Drag(-60, 1);
    Glide();
    EXPECT_EQ(pager->currentPage(), 1);
    Drag(-300, 2);
    Glide();
    Drag(-300, 2);  // no page after the last
    Glide();
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_FLOAT_EQ(contentX(), -2 * kPage);
}

TEST_F(Pager, TheArrowsTurnPagesAndShowOnlyWhereThereIsAPageToGoTo) {
    EXPECT_TRUE(game.Shown("BtnPrev1"));
    EXPECT_TRUE(game.Shown("BtnNext1"));
    game.Tap("BtnPrev1");
    Glide();
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_EQ(Dot(0), "page_dot_on");
    EXPECT_FALSE(game.Shown("BtnPrev1")) << "no arrow before the first page";
    EXPECT_TRUE(game.Shown("BtnNext1"));
    // There is no Glide between the two taps, so the second has to count from the page the first
    // is heading for: 0, then 1, then 2.
    game.Tap("BtnNext1");
    game.Tap("BtnNext1");
    Glide();
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_FLOAT_EQ(contentX(), -2 * kPage);
    EXPECT_FALSE(game.Shown("BtnNext1")) << "no arrow after the last page";
    EXPECT_TRUE(game.Shown("BtnPrev1"));
}

// The list is left on page 2, while the stored count still points to page 1. No Glide follows the
// reopening, so the content must already be in place when the fade ends.
TEST_F(Pager, OpeningTheListAgainJumpsBackToTheProgressPage) {
    game.Tap("BtnNext1");
    Glide();
    game.TapAndFade("BtnBackLevel");
    game.TapAndFade("BtnPack1");
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FLOAT_EQ(contentX(), -kPage);
}

// Level 26 is on the page in view and is the next one to solve. A press and release without
// movement has to reach its button, although the button lies inside the area that takes drags.
TEST_F(Pager, ATapOnALevelIsNotADrag) {
    game.TapAndFade("Level_26");
    EXPECT_TRUE(game.Shown("GamePlay"));
}

// A bare pager of `pages` empty pages in a 500 x 400 view, started by one frame.
struct BarePager {
    // The pages and the scroll view's settings are in place before the frame that starts the
    // pager, so page size and layout can be checked right after construction. The page size comes
    // from the view: 500 across or 400 down.
    BarePager(int pages, bool horizontal, bool vertical) {
        GameObject* canvas = runtime.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* list = runtime.CreateObject("List", canvas->transform());
        list->AddComponent<UiRect>()->SetFixed({0.5f, 0.5f}, {500, 400});
        content = runtime.CreateObject("Content", list->transform())->transform();
        for (int i = 0; i < pages; ++i) runtime.CreateObject("Page" + std::to_string(i), content);
        ScrollRect* scroll = list->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = horizontal;
        scroll->vertical = vertical;
        pager = list->AddComponent<ScrollSnapRect>();
        runtime.RunFrame(0.02);
    }
    Runtime runtime;
    Transform* content = nullptr;
    ScrollSnapRect* pager = nullptr;
};

// One flag is passed for both directions, so the two passes cover both on and both off.
TEST(PagerDirection, EitherBothOrNeitherDirectionFallsBackToHorizontalWithAWarning) {
    for (bool both : {true, false}) {
        BarePager bare(2, both, both);
        EXPECT_TRUE(bare.runtime.log().Contains(ScrollSnapRect::kConfusingDirection, LogLevel::Warning)) << both;
        EXPECT_FLOAT_EQ(bare.pager->pageSize(), 500) << "measured across";
        EXPECT_FLOAT_EQ(bare.content->GetChild(1)->localPosition().x, 500) << "pages laid out side by side";
    }
}

// Pages are laid out downward, so page 2 sits at -2 * 400 = -800. Turning one page moves the
// content up to +400, the opposite sign to the horizontal case. Sixty frames of 0.02 s give the
// glide 1.2 s to finish.
TEST(PagerDirection, AVerticalOnlyViewPagesDownward) {
    BarePager bare(3, false, true);
    EXPECT_FALSE(bare.runtime.log().ContainsPart("Confusing", LogLevel::Warning));
    EXPECT_FLOAT_EQ(bare.pager->pageSize(), 400);
    EXPECT_FLOAT_EQ(bare.content->GetChild(2)->localPosition().y, -800);
    bare.pager->NextScreen();
    for (int i = 0; i < 60; ++i) bare.runtime.RunFrame(0.02);
    EXPECT_FLOAT_EQ(bare.content->localPosition().y, 400);
}

}  // namespace
}  // namespace tabby::testing
