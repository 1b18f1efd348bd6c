// What the board answers to each stroke, as a player sees it: a cell joining the path pops,
// a cell leaving it shrinks away, a touch out of the cat's reach shakes the cat, and a full
// board ripples from the tail to the head while the head hops.
#include <algorithm>
#include <vector>

#include "board/Manager.h"
#include "board/PathFeedback.h"
#include "board/cell_visual.h"
#include "host/authored_lookup.h"
#include "host/shake.h"
#include "host/sprite_renderer.h"
#include "tests/flow/level_one_test.h"

namespace tabby::testing {
namespace {

class StrokeFeedback : public LevelOneTest {
protected:
    void SetUp() override {
        LevelOneTest::SetUp();
        solution = board().ListObjHint;
    }
    PathFeedback& feedback() { return *board().gameObject()->GetComponent<PathFeedback>(); }
    void Press(GameObject* visual) {
        game.platform.PointerDown(ScreenOf(visual));
        game.platform.PointerUp(ScreenOf(visual));
        game.Frames(1);
    }
    // The pieces shown now.
    std::vector<SpriteRenderer*> Shown() {
        std::vector<SpriteRenderer*> shown;
        for (SpriteRenderer* piece : feedback().pieces) {
            if (piece->gameObject()->activeInHierarchy()) shown.push_back(piece);
        }
        return shown;
    }
    static bool At(const SpriteRenderer* piece, const GameObject* visual) {
        const Vec3 a = piece->transform()->position(), b = visual->transform()->position();
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    }
    static Color BodyColour(GameObject* visual) {
        return ChildObject(visual, CellVisual::kStartPiece)->GetComponent<SpriteRenderer>()->color;
    }
    // The scale of `piece` frame by frame until it is gone (at most a second).
    std::vector<float> ScalesUntilGone(SpriteRenderer* piece) {
        std::vector<float> scales;
        for (int frame = 0; frame < 60 && piece->gameObject()->activeInHierarchy(); ++frame) {
            scales.push_back(piece->transform()->localScale().x);
            game.Frames(1);
        }
        return scales;
    }
    Shake* ActiveHeadShake() {
        for (int i = 0; i < board().transCat->childCount(); ++i) {
            GameObject* skin = board().transCat->GetChild(i)->gameObject();
            if (skin->activeInHierarchy()) return skin->GetComponent<Shake>();
        }
        return nullptr;
    }
    std::vector<GameObject*> solution;
};

TEST_F(StrokeFeedback, AnEnteredCellsTilePopsFlushedWithTheCoatsColourAndSettles) {
    game.DragMoves(1);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << "one cell entered, one pop";
    SpriteRenderer* pop = shown.front();
    EXPECT_TRUE(At(pop, solution[1])) << "on the cell entered";
    EXPECT_EQ(pop->sprite, solution[1]->GetComponent<SpriteRenderer>()->sprite) << "its tile";
    // Between white (the tile as drawn) and the coat, clearly off white.
    const Color body = BodyColour(solution[1]);
    const float mix = (1 - pop->color.r) + (1 - pop->color.g) + (1 - pop->color.b);
    const float full = (1 - body.r) + (1 - body.g) + (1 - body.b);
    EXPECT_GT(mix, 0.2f * full);
    EXPECT_LE(mix, full + 1e-4f);
    for (float channel : {pop->color.r, pop->color.g, pop->color.b}) EXPECT_LE(channel, 1.0f);
    const std::vector<float> scales = ScalesUntilGone(pop);
    ASSERT_GE(scales.size(), 5u) << "it lasts a few frames";
    EXPECT_LT(scales.front(), 1.0f) << "it starts small";
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.08f) << "it bounces past full size";
    EXPECT_NEAR(scales.back(), 1, 0.05f) << "and settles at the tile's size";
    EXPECT_LT(scales.size(), 30u) << "within half a second";
    EXPECT_EQ(feedback().PiecesInUse(), 0);
}

TEST_F(StrokeFeedback, AStepBackShrinksTheLeavingCellAway) {
    game.DragMoves(2);
    game.Seconds(0.5);  // the pops are over
    ASSERT_TRUE(Shown().empty());
    game.platform.PointerDown(ScreenOf(solution[2]));
    game.platform.PointerMove(ScreenOf(solution[1]));
    game.platform.PointerUp(ScreenOf(solution[1]));
    game.Frames(1);
    ASSERT_EQ(board().BtnGrid.size(), 2u) << "stepped back";
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(At(shown.front(), solution[2])) << "on the cell that left";
    EXPECT_EQ(shown.front()->sprite, "start_piece") << "a piece of the body";
    const Color body = BodyColour(solution[2]);
    EXPECT_NEAR(shown.front()->color.g, body.g, 1e-4f) << "in the coat's colour";
    const std::vector<float> scales = ScalesUntilGone(shown.front());
    ASSERT_GE(scales.size(), 3u);
    EXPECT_LE(scales.front(), 1.0f);
    EXPECT_TRUE(std::is_sorted(scales.rbegin(), scales.rend())) << "it only shrinks";
    EXPECT_LT(scales.back(), 0.2f) << "down to nothing";
}

TEST_F(StrokeFeedback, ATouchOutOfReachShakesTheCatAndATouchOnTheHeadDoesNot) {
    // The start cell alone: the resting cat says no to the cell two rows up.
    Shake* resting = ChildObject(solution[0], CellVisual::kStartPiece)->GetComponent<Shake>();
    ASSERT_NE(resting, nullptr);
    Press(solution[2]);
    EXPECT_EQ(board().BtnGrid.size(), 1u);
    EXPECT_TRUE(resting->isShaking());
    game.Seconds(0.5);
    EXPECT_FALSE(resting->isShaking());

    // With the head shown: the diagonal cell is out of reach, the head's own cell is not a move.
    game.DragMoves(1);
    game.Seconds(0.5);
    Shake* head = ActiveHeadShake();
    ASSERT_NE(head, nullptr);
    Press(solution[1]);
    EXPECT_FALSE(head->isShaking()) << "the head itself";
    const float rest = head->transform()->localPosition().x;
    Press(solution[3]);
    EXPECT_EQ(board().BtnGrid.size(), 2u) << "the path is unchanged";
    EXPECT_TRUE(head->isShaking()) << "the diagonal cell";
    float furthest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        game.Frames(1);
        furthest = std::max(furthest, std::abs(head->transform()->localPosition().x - rest));
    }
    EXPECT_GT(furthest, 0.03f) << "it moves where it can be seen";
    EXPECT_FLOAT_EQ(head->transform()->localPosition().x, rest) << "and comes back to rest";
}

TEST_F(StrokeFeedback, AFullBoardRipplesFromTailToHeadWhileTheHeadHops) {
    game.DragSolution();
    ASSERT_TRUE(board().isWin);
    // Each piece's cell frame by frame: a piece newly shown, or shown on another cell, is a
    // pop starting there.
    struct Start {
        int frame;
        std::size_t cell;
    };
    std::vector<Start> starts;
    std::vector<int> lastCell(feedback().pieces.size(), -1);
    float tallest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t p = 0; p < feedback().pieces.size(); ++p) {
            SpriteRenderer* piece = feedback().pieces[p];
            int cell = -1;
            for (std::size_t i = 0; piece->gameObject()->activeInHierarchy() && i < solution.size(); ++i) {
                if (At(piece, solution[i])) cell = static_cast<int>(i);
            }
            if (cell >= 0 && cell != lastCell[p]) starts.push_back({frame, static_cast<std::size_t>(cell)});
            lastCell[p] = cell;
        }
        tallest = std::max(tallest, board().transCat->localScale().x);
        game.Frames(1);
    }
    // Frame 0 holds the pops of the three cells just entered and the ripple's first, on the
    // start cell, which was never entered.
    std::vector<std::size_t> later;
    bool startCellAtOnce = false;
    int lastFrame = 0;
    for (const Start& s : starts) {
        if (s.frame == 0) {
            startCellAtOnce = startCellAtOnce || s.cell == 0;
            continue;
        }
        later.push_back(s.cell);
        lastFrame = s.frame;
    }
    EXPECT_TRUE(startCellAtOnce) << "the ripple starts at the tail";
    EXPECT_EQ(later, (std::vector<std::size_t>{1, 2, 3})) << "and runs along the body to the head, once";
    EXPECT_LE(lastFrame, 72) << "within the banner's time";
    EXPECT_GT(tallest, 1.15f) << "the head hops";
    EXPECT_FLOAT_EQ(board().transCat->localScale().x, 1) << "and settles when the banner is over";
}

// Level 60 opens with a square of four cells (the start, left, up, right): back at the start
// from the fourth cell, everything after the start goes at once.
TEST(StrokeFeedbackCutBack, EveryCellCutOffShrinksAway) {
    GameScenario game;
    game.store.SetInt("LevelN1", 59);
    game.Start();
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);
    Manager& board = *Manager::Instance;
    ASSERT_EQ(board.chooseLevel, 60);
    const std::vector<GameObject*> solution = board.ListObjHint;
    game.DragMoves(3);
    game.Seconds(0.5);
    ASSERT_EQ(board.BtnGrid.size(), 4u);
    auto screen = [&](GameObject* v) { return game.platform.WorldToScreen(v->transform()->position()); };
    game.platform.PointerDown(screen(solution[3]));
    game.platform.PointerMove(screen(solution[0]));
    game.platform.PointerUp(screen(solution[0]));
    game.Frames(1);
    ASSERT_EQ(board.BtnGrid.size(), 1u) << "cut back to the start";
    auto& feedback = *board.gameObject()->GetComponent<PathFeedback>();
    std::vector<bool> shrinking(solution.size(), false);
    for (SpriteRenderer* piece : feedback.pieces) {
        if (!piece->gameObject()->activeInHierarchy()) continue;
        EXPECT_EQ(piece->sprite, "start_piece");
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec3 a = piece->transform()->position(), b = solution[i]->transform()->position();
            if (std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f) shrinking[i] = true;
        }
    }
    EXPECT_EQ(feedback.PiecesInUse(), 3);
    EXPECT_FALSE(shrinking[0]) << "the start stays";
    EXPECT_TRUE(shrinking[1] && shrinking[2] && shrinking[3]) << "each cell cut off";
}

}  // namespace
}  // namespace tabby::testing
