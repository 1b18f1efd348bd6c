// The first level's intro: the paw walks the level's solution on the board itself.

#include <set>

#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

class TutorialScreen : public GameScreens {};

TEST_F(TutorialScreen, ThePawSlidesAlongTheSolutionOnTheBoard) {
    PlayNow();
    ASSERT_TRUE(Shown("Intro1"));
    Manager& board = *Manager::Instance;
    const ScreenMapping m = runtime_.mapping();
    Capture();
    const float unit = static_cast<float>(height_) / (2 * runtime_.mainCamera()->orthographicSize);
    std::set<std::size_t> visited;
    for (int sample = 0; sample < 24; ++sample) {
        player_->Seconds(0.1);
        Capture();
        // The paw's toe beans (pink) are near a cell of the solution; the paw's pink is at its toes.
        const Rect r = Find("Intro1/Paw")->GetComponent<UiRect>()->canvasRect();
        const Vec2 paw = m.CanvasToScreen({r.min.x + r.size.x / 2, r.min.y + r.size.y / 2});
        EXPECT_GT(ShareNear(paw, {unit * 0.5f, unit * 0.5f}, kPink, 30), 0.01) << "sample " << sample << ": the paw is drawn";
        std::size_t nearest = 0;
        float best = 1e9f;
        for (std::size_t i = 0; i < board.ListObjHint.size(); ++i) {
            const Vec2 c = m.WorldToScreen(board.ListObjHint[i]->transform()->position().xy());
            const float d = std::hypot(c.x - paw.x, c.y - paw.y);
            if (d < best) best = d, nearest = i;
        }
        EXPECT_LT(best, unit * 1.2f) << "sample " << sample << ": the paw is on the board, by the solution";
        if (best < unit * 0.6f) visited.insert(nearest);
    }
    EXPECT_EQ(visited.size(), board.ListObjHint.size()) << "it passes every cell of the solution";
}

}  // namespace
}  // namespace tabby
