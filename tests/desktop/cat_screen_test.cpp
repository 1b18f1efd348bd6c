// The cat as a player sees it on the board.

#include <set>

#include "common/board_grid.h"
#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

class CatScreen : public GameScreens {
protected:
    // Pink (inner ears, nose) in the upper and the lower half of the head's square.
    std::pair<double, double> PinkAboveAndBelow() const {
        const Vec2 head = runtime_.mapping().WorldToScreen(Manager::Instance->transCat->position().xy());
        const float unit = static_cast<float>(height_) / (2 * runtime_.mainCamera()->orthographicSize);
        const Vec2 half{unit * 0.4f, unit * 0.2f};
        return {ShareNear({head.x, head.y - half.y}, half, kPink, 30), ShareNear({head.x, head.y + half.y}, half, kPink, 30)};
    }
};

// The head turns with every move; its face (ears up, nose below them) is upright whichever
// way it goes. Levels are played move by move until every direction has been seen.
TEST_F(CatScreen, TheFaceIsUprightInEveryDirection) {
    PlayNow();
    Manager& board = *Manager::Instance;
    std::set<int> seen;
    for (int level = 1; level <= 6 && seen.size() < 4; ++level) {
        ManagerCanvas::Instance->indexLevel = level;
        board.LoadLevel(level);
        player_->Frames(1);
        const std::size_t moves = board.ListObjHint.size() - 1;  // the last move would win
        for (std::size_t k = 1; k < moves && k < 8; ++k) {
            board.LoadLevel(level);
            player_->Frames(1);
            DragMoves(k);
            player_->Seconds(0.6);
            const Vec3 from = board.ListObjHint[k - 1]->transform()->position();
            const Vec3 to = board.ListObjHint[k]->transform()->position();
            const int direction = to.x < from.x - 0.1f   ? Direction::kLeft
                                  : to.x > from.x + 0.1f ? Direction::kRight
                                  : to.y > from.y        ? Direction::kUp
                                                         : Direction::kDown;
            seen.insert(direction);
            Capture();
            const auto [above, below] = PinkAboveAndBelow();
            EXPECT_GT(above, 2 * below + 0.002) << "level " << level << ", move " << k << ", direction " << direction;
        }
    }
    EXPECT_EQ(seen.size(), 4u) << "the moves went every way";
}

}  // namespace
}  // namespace tabby
