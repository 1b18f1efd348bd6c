// Touch input through the whole game: one continuous slide, sampled at different rates, and
// a fast swipe that ends over a button.
#include <cmath>
#include <vector>

#include "board/Manager.h"
#include "host/ui_rect.h"
#include "tests/flow/level_one_test.h"

namespace tabby::testing {
namespace {

using TouchInput = LevelOneTest;

// From the second cell straight to the last one, its diagonal neighbour: the line runs
// through the corner the two share with the third cell, which it must not enter. A finger
// reaches the game in whole pixels, so the stroke is also tried passing a pixel to either
// side of the corner.
TEST_F(TouchInput, ASlideThroughASharedCornerEntersNoCellItOnlyTouches) {
    const auto pixel = [](Vec2 p) { return Vec2{std::round(p.x), std::round(p.y)}; };
    for (float aside : {0.0f, -1.0f, 1.0f}) {
        for (int samples : {1, 2, 3, 6, 10, 40}) {
            const std::vector<GameObject*> solution = board().ListObjHint;  // visuals change with each start
            const Vec2 start = ScreenOf(solution[0]);
            const Vec2 bend = ScreenOf(solution[1]);
            const Vec2 end = ScreenOf(solution[3]) + Vec2{aside, -aside};
            game.platform.PointerDown(pixel(start));
            game.platform.PointerMove(pixel(bend));
            for (int i = 1; i <= samples; ++i) {
                game.platform.PointerMove(pixel(bend + (end - bend) * (static_cast<float>(i) / samples)));
            }
            game.platform.PointerUp(pixel(end));
            game.Frames(1);
            EXPECT_EQ(board().BtnGrid, (std::vector<GameObject*>{solution[0], solution[1]}))
                << samples << " samples, " << aside << " px aside";
            EXPECT_FALSE(board().isWin) << samples << " samples, " << aside << " px aside";
            game.Tap("BtnReload");
            game.Seconds(2);
        }
    }
}

// One sample from the start cell to the pause button: the cells crossed on the way count,
// and the button, pressed nowhere, stays shut.
TEST_F(TouchInput, AFastSwipeEndingOverAButtonEntersTheCellsItCrossed) {
    const std::vector<GameObject*> solution = board().ListObjHint;
    const Rect pause = game.Find("BtnPause")->GetComponent<UiRect>()->canvasRect();
    const Vec2 over = game.platform.CanvasToScreen(pause.min + pause.size * 0.5f);
    game.platform.PointerDown(ScreenOf(solution[0]));
    game.platform.PointerMove(over);
    game.platform.PointerUp(over);
    game.Frames(1);
    ASSERT_GE(board().BtnGrid.size(), 2u);
    EXPECT_EQ(board().BtnGrid[1], solution[1]);
    EXPECT_FALSE(game.Shown("PausePanel"));
}

}  // namespace
}  // namespace tabby::testing
