// The play screen's bars and the board never overlap: every level, at several window shapes,
// its cells against the rectangles of everything the play screen draws over the board.

#include <algorithm>
#include <string>
#include <vector>

#include "common/level_numbering.h"
#include "host/screen_mapping.h"
#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

struct Box {
    Vec2 min, max;
    bool Overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

Box Around(Vec2 a, Vec2 b) { return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}; }

struct Shape {
    int width, height;
};

class PlayScreenLayout : public GameScreens, public ::testing::WithParamInterface<Shape> {
protected:
    PlayScreenLayout() : GameScreens(GetParam().width, GetParam().height) {}

    // Screen boxes of what the play screen shows, by name. The paw of the intro walks over the
    // board on purpose, so it is left out.
    std::vector<std::pair<std::string, Box>> HudBoxes() const {
        std::vector<UiGraphic*> graphics;
        Find("GamePlay")->GetComponentsInChildren(graphics);
        const ScreenMapping m = runtime_.mapping();
        std::vector<std::pair<std::string, Box>> boxes;
        for (UiGraphic* g : graphics) {
            GameObject* o = g->gameObject();
            if (o->name() == "GamePlay" || o->name() == "Paw" || !o->activeInHierarchy()) continue;
            const Rect r = o->GetComponent<UiRect>()->canvasRect();
            boxes.push_back({o->name(), Around(m.CanvasToScreen(r.min), m.CanvasToScreen(r.max()))});
        }
        return boxes;
    }
};

TEST_P(PlayScreenLayout, NoLevelHasACellUnderTheBars) {
    PlayNow();
    Manager& board = *Manager::Instance;
    for (int level = 1; level <= kLevelCount; ++level) {
        ManagerCanvas::Instance->indexLevel = level;
        board.LoadLevel(level);
        player_->Frames(1);
        const auto hud = HudBoxes();
        ASSERT_GE(hud.size(), 8u) << "the bars' buttons and texts are found";
        const ScreenMapping m = runtime_.mapping();
        const Transform* live = board.transParrentLevel->GetChild(0);
        const float half = 0.5f * live->lossyScale().x;
        Box outline{{1e9f, 1e9f}, {-1e9f, -1e9f}};  // canvas units
        for (int i = 0; i < live->childCount(); ++i) {
            const Vec2 c = live->GetChild(i)->position().xy();
            const Box cell = Around(m.WorldToScreen({c.x - half, c.y - half}), m.WorldToScreen({c.x + half, c.y + half}));
            for (const auto& [name, box] : hud) {
                EXPECT_FALSE(cell.Overlaps(box)) << "level " << level << ", cell " << i << " under " << name;
            }
            const Box inCanvas = Around(m.ScreenToCanvas(cell.min), m.ScreenToCanvas(cell.max));
            outline = {{std::min(outline.min.x, inCanvas.min.x), std::min(outline.min.y, inCanvas.min.y)},
                       {std::max(outline.max.x, inCanvas.max.x), std::max(outline.max.y, inCanvas.max.y)}};
        }
        // Framed: the outline's middle is the play area's, and its cells are large enough to
        // read, large ones on a small level. (Canvas: 1080 wide, bars' inner edges near 1725 and 220.)
        const Vec2 canvas = m.canvasSize();
        EXPECT_NEAR((outline.min.x + outline.max.x) / 2, canvas.x / 2, 2) << "level " << level;
        EXPECT_NEAR((outline.min.y + outline.max.y) / 2, canvas.y / 2, 2) << "level " << level;
        const float cellSide = 2 * half * static_cast<float>(kCanvasHeight) / (2 * runtime_.mainCamera()->orthographicSize);
        EXPECT_GE(cellSide, 135) << "level " << level;
        if (outline.max.x - outline.min.x < 3.5f * cellSide && outline.max.y - outline.min.y < 3.5f * cellSide) {
            EXPECT_GE(cellSide, 190) << "level " << level << " is small: its cells are large";
        }
    }
}

// "Go!" comes while the board takes touches: it keeps off the cells.
TEST_F(GameScreens, TheGoBannerKeepsOffTheBoard) {
    PlayNow();
    DragMoves(Manager::Instance->ListObjHint.size());
    player_->Seconds(4);
    Tap("BtnNext", 0.3);
    ASSERT_TRUE(Shown("GoGraphic"));
    const ScreenMapping m = runtime_.mapping();
    const Rect r = Find("GoGraphic")->GetComponent<UiRect>()->canvasRect();
    const Box go = Around(m.CanvasToScreen(r.min), m.CanvasToScreen(r.max()));
    const Transform* live = Manager::Instance->transParrentLevel->GetChild(0);
    const float half = 0.5f * live->lossyScale().x;
    for (int i = 0; i < live->childCount(); ++i) {
        const Vec2 c = live->GetChild(i)->position().xy();
        const Box cell = Around(m.WorldToScreen({c.x - half, c.y - half}), m.WorldToScreen({c.x + half, c.y + half}));
        EXPECT_FALSE(cell.Overlaps(go)) << "cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayScreenLayout,
                         ::testing::Values(Shape{540, 960}, Shape{900, 600}, Shape{400, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tabby
