// The cat as a player sees it on the board.

#include <algorithm>
#include <cmath>
#include <set>

#include "common/board_grid.h"
#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

// Skin 0's coat and its stripes (assets/art/palette.json: the coat under "fur_stripe").
constexpr Rgb kGinger{236, 140, 62};
constexpr Rgb kGingerStripe{132, 78, 35};
constexpr Rgb kTile{0xFF, 0xF4, 0xE4};
constexpr Rgb kCatInk{0x5A, 0x3A, 0x2E};  // eyes and mouth

class CatScreen : public GameScreens {
protected:
    // Starts a level the way the level list does, and lets it settle.
    void Start(int level) {
        ManagerCanvas::Instance->indexLevel = level;
        Manager::Instance->LoadLevel(level);
        player_->Frames(1);
    }
    // Pixels per board cell, and the screen point of a spot given in cells from the centre of
    // solution cell k (x right, y down on the screen).
    float CellPixels() const {
        const float perWorld = static_cast<float>(height_) / (2 * runtime_.mainCamera()->orthographicSize);
        return perWorld * Manager::Instance->transParrentLevel->GetChild(0)->lossyScale().x;
    }
    Vec2 Centre(std::size_t k) const {
        return runtime_.mapping().WorldToScreen(Manager::Instance->ListObjHint[k]->transform()->position().xy());
    }
    Vec2 Spot(std::size_t k, Vec2 cells) const { return Centre(k) + cells * CellPixels(); }
    Vec2 Half(float x, float y) const { return Vec2{x, y} * CellPixels(); }
    // Unit step on the screen from solution cell a toward cell b.
    Vec2 Toward(std::size_t a, std::size_t b) const {
        const Vec2 d = Centre(b) - Centre(a);
        return d * (1 / d.Length());
    }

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

// The body is a striped coat, not a plain hose: between two cells of the path both the coat
// and its darker stripes show. Where the path turns, feet poke out on the outer side of the
// bend; on a straight run nothing does. Level 10's solution turns at moves 1, 4 and 5; five
// moves leave the head on cell 5.
TEST_F(CatScreen, TheBodyIsAStripedCoatWithPawsWhereItTurns) {
    PlayNow();
    Start(10);
    DragMoves(5);
    player_->Seconds(0.6);
    Capture();
    for (std::size_t k = 1; k <= 5; ++k) {
        const Vec2 middle = (Centre(k - 1) + Centre(k)) * 0.5f;
        EXPECT_GT(ShareNear(middle, Half(0.25f, 0.25f), kGinger, 20), 0.3) << "coat between moves " << k - 1 << " and " << k;
        EXPECT_GT(ShareNear(middle, Half(0.25f, 0.25f), kGingerStripe, 20), 0.04) << "stripes between moves " << k - 1 << " and " << k;
    }
    // Outside the body (its half width is 0.28): at a bend the feet sit on the side away from
    // both neighbours, each a little toward the arm it belongs to; a straight run is probed on
    // both sides.
    const auto pawShare = [&](std::size_t k) {
        const Vec2 back = Toward(k, k - 1), ahead = Toward(k, k + 1);
        const Vec2 out = (back + ahead) * -1.0f;
        const Vec2 side{-ahead.y, ahead.x};
        const bool bend = out.Length() > 0.5f;
        const Vec2 spots[2] = {bend ? Vec2{out.x * 0.33f, -out.y * 0.13f} : side * 0.33f,
                               bend ? Vec2{-out.x * 0.13f, out.y * 0.33f} : side * -0.33f};
        double share = 0;
        for (Vec2 spot : spots) share += ShareNear(Spot(k, spot), Half(0.04f, 0.04f), kGinger, 40);
        return share / 2;
    };
    for (std::size_t bend : {1u, 4u}) EXPECT_GT(pawShare(bend), 0.3) << "paws at move " << bend;
    for (std::size_t straight : {2u, 3u}) EXPECT_LT(pawShare(straight), 0.05) << "no paws at move " << straight;
}

// Once the cat has left the start cell, its tail lies behind the rump, past the rump's round
// end (radius 0.32), where nothing else of the body is drawn.
TEST_F(CatScreen, ATailCurlsFromTheStartCell) {
    PlayNow();
    Start(10);
    player_->Frames(10);
    Capture();
    const Vec2 back = Toward(1, 0);
    const Vec2 behind = Spot(0, back * 0.42f);
    const double resting = ShareNear(behind, Half(0.08f, 0.08f), kTile, 12);
    DragMoves(2);
    player_->Seconds(0.6);
    Capture();
    EXPECT_GT(ShareNear(behind, Half(0.08f, 0.08f), kGinger, 30) + ShareNear(behind, Half(0.08f, 0.08f), kGingerStripe, 30), 0.25)
        << "the tail behind the rump";
    EXPECT_LT(ShareNear(behind, Half(0.08f, 0.08f), kTile, 12), resting) << "covers tile that showed before";
}

// A full board makes the cat happy: its mouth opens, and its pink tongue shows below the nose,
// where the resting face has only its thin dark smile line.
TEST_F(CatScreen, TheHeadSmilesWithAnOpenMouthOnAFullBoard) {
    PlayNow();
    Start(10);
    DragMoves(5);
    player_->Seconds(1);
    Capture();
    const auto mouth = [&] {
        const Vec2 head = runtime_.mapping().WorldToScreen(Manager::Instance->transCat->position().xy());
        return ShareNear(head + Half(0, 0.215f), Half(0.025f, 0.025f), kPink, 30);
    };
    const double resting = mouth();

    DragMoves(6);  // the whole way: the board is full
    ASSERT_TRUE(Manager::Instance->isWin);
    player_->Seconds(0.3);
    Capture();
    const double happy = mouth();
    std::cout << "tongue pink: resting " << resting << ", happy " << happy << "\n";
    EXPECT_LT(resting, 0.1) << "at most the soft edge of the smile line";
    EXPECT_GT(happy, 3 * resting + 0.1);
}

// At rest the cat blinks now and then: its dark eyes close to thin lines for a moment, and
// open again.
TEST_F(CatScreen, TheRestingHeadBlinks) {
    PlayNow();
    Start(10);
    DragMoves(3);
    player_->Seconds(0.5);
    const auto eyes = [&] {
        const Vec2 head = runtime_.mapping().WorldToScreen(Manager::Instance->transCat->position().xy());
        double ink = 0;
        for (float side : {-0.126f, 0.126f}) ink += ShareNear(head + Half(side, 0.015f), Half(0.04f, 0.04f), kCatInk, 30);
        return ink / 2;
    };
    double open = 0, shut = 1;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds
        player_->Frames(1);
        Capture();
        const double now = eyes();
        open = std::max(open, now);
        shut = std::min(shut, now);
    }
    EXPECT_GT(open, 0.4) << "open eyes are dark";
    EXPECT_LT(shut, open / 3) << "and shut for a blink";
    player_->Seconds(0.3);
    Capture();
    EXPECT_GT(eyes(), open * 0.8) << "then open again";
}

}  // namespace
}  // namespace tabby
