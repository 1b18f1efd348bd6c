// The feedback of a stroke and the win moment as the desktop build draws them: the entered
// cell's tile popping in the coat's colour, the banner above the celebrating cat, the win
// panel sliding up, the gift's coins on their way to the counter, and the pack-complete and
// game-complete moments.

#include <algorithm>

#include "board/BoardFraming.h"
#include "board/cell_visual.h"
#include "host/authored_lookup.h"
#include "host/screen_mapping.h"
#include "host/sprite_renderer.h"
#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

constexpr Rgb kGold{0xFF, 0xC8, 0x3D};

class WinMomentScreens : public GameScreens {
protected:
    // The side of a cell of the live level in screen pixels, and a cell's screen centre.
    float CellPixels() const {
        const Transform* live = Manager::Instance->transParrentLevel->GetChild(0);
        return live->lossyScale().x * static_cast<float>(height_) / (2 * runtime_.mainCamera()->orthographicSize);
    }
    Vec2 ScreenOf(const GameObject* cell) const { return runtime_.mapping().WorldToScreen(cell->transform()->position().xy()); }
    // The average colour in a screen box.
    Rgb Mean(Vec2 centre, Vec2 half) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = static_cast<int>(centre.y - half.y); y < static_cast<int>(centre.y + half.y); ++y) {
            for (int x = static_cast<int>(centre.x - half.x); x < static_cast<int>(centre.x + half.x); ++x) {
                const Rgb p = PixelAt(x, y);
                r += p.r, g += p.g, b += p.b, ++n;
            }
        }
        return n == 0 ? Rgb{0, 0, 0} : Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    static int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    // The screen box of a UI element.
    std::pair<Vec2, Vec2> Box(std::string_view name) const {
        const Rect r = Find(name)->GetComponent<UiRect>()->canvasRect();
        const ScreenMapping m = runtime_.mapping();
        const Vec2 a = m.CanvasToScreen(r.min), b = m.CanvasToScreen(r.max());
        return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2}};
    }
    void WinTheLevel() {
        PlayNow();
        DragMoves(Manager::Instance->ListObjHint.size());
    }
};

TEST_F(WinMomentScreens, TheEnteredCellsTilePopsInTheCoatsColourAndSettles) {
    PlayNow();
    Manager& board = *Manager::Instance;
    GameObject* entered = board.ListObjHint[1];
    const Rgb coat{static_cast<int>(std::lround(board.g1 * 255)), static_cast<int>(std::lround(board.g2 * 255)),
                   static_cast<int>(std::lround(board.g3 * 255))};
    Capture();
    // Just beyond the tile's right edge (at 0.47 of a cell), clear of the head: the gap
    // between tiles, which the tile covers only while it is popped large.
    const float cell = CellPixels();
    const Vec2 corner = ScreenOf(entered) + Vec2{0.505f * cell, 0.15f * cell};
    const Vec2 half{0.015f * cell, 0.1f * cell};
    const Rgb before = Mean(corner, half);
    DragMoves(1);
    int closest = Distance(before, coat);
    for (int frame = 0; frame < 8; ++frame) {
        Capture();
        closest = std::min(closest, Distance(Mean(corner, half), coat));
        player_->Frames(1);
    }
    player_->Seconds(0.5);
    Capture();
    const Rgb after = Mean(corner, half);
    EXPECT_LT(closest, Distance(before, coat) - 40) << "the tile grows over the gap, in the coat's colour";
    EXPECT_LT(Distance(after, before), 12) << "and is a plain tile again";
}

TEST_F(WinMomentScreens, ThePerfectBannerStaysAboveTheBoardWhereTheCatCelebrates) {
    PlayNow();
    Capture();
    const double titleInk = TextInk("TextLevelName");
    DragMoves(Manager::Instance->ListObjHint.size());
    player_->Seconds(0.8);  // the banner is up and at rest
    ASSERT_TRUE(Shown("PerfectGraphic"));
    Capture();
    EXPECT_GT(titleInk, 0.03) << "the title is written before";
    EXPECT_LT(TextInk("TextLevelName"), titleInk * 0.1) << "the band covers it: no words over words";
    const auto [centre, half] = Box("PerfectGraphic");
    const ScreenMapping m = runtime_.mapping();
    // The play area the board is framed in, on every level, lies wholly below the banner.
    const BoardFraming& area = *Manager::Instance->gameObject()->GetComponent<BoardFraming>();
    const float areaTop = m.CanvasToScreen({0, m.canvasSize().y / 2 + area.centreY + area.halfHeight}).y;
    EXPECT_LT(centre.y + half.y, areaTop) << "the banner's bottom is above the play area's top";
    EXPECT_GT(ShareNear(centre, {half.x * 0.5f, half.y * 0.3f}, kWhite, 30), 0.03) << "its word is drawn";
    const Vec2 head = runtime_.mapping().WorldToScreen(Manager::Instance->transCat->position().xy());
    EXPECT_GT(ShareNear(head, {CellPixels() * 0.5f, CellPixels() * 0.5f}, kPink, 30), 0.005) << "the cat's face in view";
}

TEST_F(WinMomentScreens, TheWinPanelSlidesUpIntoPlace) {
    WinTheLevel();
    for (int frame = 0; frame < 240 && !Shown("WinPanel"); ++frame) player_->Frames(1);
    ASSERT_TRUE(Shown("WinPanel"));
    player_->Frames(1);
    Capture();
    // The upper part of where the panel comes to rest, in the middle of the screen: nearly
    // nothing of it yet, then all of it.
    const Vec2 middle = Box("WinPanel").first;
    const Vec2 half = Box("WinPanel/Frame").second;
    const Vec2 top{middle.x, middle.y - half.y * 0.6f};
    const double early = ShareNear(top, {half.x * 0.5f, half.y * 0.2f}, kPanel, 12);
    player_->Seconds(0.5);
    Capture();
    const double late = ShareNear(top, {half.x * 0.5f, half.y * 0.2f}, kPanel, 12);
    EXPECT_LT(early, 0.2) << "the panel's top is not there yet";
    EXPECT_GT(late, 0.4) << "it is once it has slid up";
}

TEST_F(WinMomentScreens, AnOpenedGiftsCoinsAreSeenOnTheirWayToTheCounter) {
    store_.SetInt("LevelN1", 5);
    WinTheLevel();
    for (int frame = 0; frame < 240 && !Shown("WinPanel"); ++frame) player_->Frames(1);
    ASSERT_TRUE(Shown("WinPanel"));
    // Between the panel's top and the counter: gold only while the coins fly.
    const auto [counter, counterHalf] = Box("CoinIcon");
    const auto [frame, frameHalf] = Box("WinPanel/Frame");
    const Vec2 way{(counter.x + frame.x) / 2 + frameHalf.x * 0.2f, (counter.y + counterHalf.y + frame.y - frameHalf.y) / 2};
    const Vec2 wayHalf{frameHalf.x * 0.6f, std::abs(frame.y - frameHalf.y - counter.y) * 0.3f};
    Capture();
    const double beforeGift = ShareNear(way, wayHalf, kGold, 30);
    double most = 0;
    for (int step = 0; step < 120; ++step) {
        player_->Frames(1);
        Capture();
        most = std::max(most, ShareNear(way, wayHalf, kGold, 30));
    }
    player_->Seconds(1);
    Capture();
    const double after = ShareNear(way, wayHalf, kGold, 30);
    EXPECT_LT(beforeGift, 0.002) << "nothing before the gift opens";
    EXPECT_GT(most, 0.01) << "coins on the way";
    EXPECT_LT(after, 0.002) << "all landed";
}

TEST_F(WinMomentScreens, FinishingAPackShowsItsOwnPanel) {
    store_.SetInt("LevelN1", 59);
    store_.SetInt("Ratting", 1);
    WinTheLevel();
    player_->Seconds(3);
    ASSERT_TRUE(Shown("PackCompletePanel"));
    EXPECT_FALSE(Shown("WinPanel"));
    Capture();
    EXPECT_GT(TextInk("PackCompletePanel/Frame/Title"), 0.05) << "Pack complete!";
    EXPECT_GT(TextInk("TextPackComplete"), 0.03) << "which pack";
    EXPECT_GT(ShareNearInElement("PackCompletePanel/Frame/Stars", kGold, 0.1f, 30), 0.1) << "its stars";
    EXPECT_GT(ShareNearInElement("BtnPackNext", kCoral, 0.15f), 0.4) << "the way on";
    EXPECT_GT(ShareNearInElement("BtnPackNext/Label", kWhite, 0.2f), 0.03) << "named";
}

TEST_F(WinMomentScreens, FinishingTheGameShowsItsOwnScreenOverTheBoard) {
    for (const char* key : {"LevelN1", "LevelN2", "LevelN3"}) store_.SetInt(key, 60);
    store_.SetInt("LevelN4", 59);
    store_.SetInt("Ratting", 1);
    WinTheLevel();
    player_->Seconds(3);
    ASSERT_TRUE(Shown("GameComplete"));
    Capture();
    EXPECT_GT(TextInk("GameComplete/Title"), 0.05) << "its title";
    EXPECT_GT(ShareNearInElement("GameComplete/Stars", kGold, 0.1f, 30), 0.1) << "its stars";
    EXPECT_GT(ShareNearInElement("BtnGameCompleteLevels", kCoral, 0.15f), 0.4) << "the way to the lists";
    EXPECT_GT(ShareNearInElement("FinishHero/HeroCat", kPink, 0.1f, 30), 0.002) << "the sleeping tabby";
    // The board is covered: the cat's body on the won level does not show through.
    GameObject* start = Manager::Instance->ListObjHint.front();
    const Color body = ChildObject(start, CellVisual::kStartPiece)->GetComponent<SpriteRenderer>()->color;
    const Rgb coat{static_cast<int>(body.r * 255), static_cast<int>(body.g * 255), static_cast<int>(body.b * 255)};
    const auto [hero, heroHalf] = Box("FinishHero");  // its own tabby is drawn in a coat
    int looked = 0;
    for (GameObject* cell : Manager::Instance->ListObjHint) {
        const Vec2 at = ScreenOf(cell);
        if (std::abs(at.x - hero.x) < heroHalf.x && std::abs(at.y - hero.y) < heroHalf.y) continue;
        ++looked;
        EXPECT_LT(ShareNear(at, {3, 3}, coat, 20), 0.1) << "a cell of the body shows";
    }
    EXPECT_GT(looked, 20) << "most of the board is looked at";
}

}  // namespace
}  // namespace tabby
