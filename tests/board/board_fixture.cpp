/*
 * Supplies small levels and drives a real play scene without a window. The constructor hands the
 * runtime its test services, Start builds and shows the scene, Load picks a level, and Drag feeds
 * pointer events that the board handles as touches. The other helpers read the outcome back from
 * the live objects, so Start has to run before any of them that reaches for the manager or canvas.
 */
#include "tests/board/board_fixture.h"

#include <algorithm>

#include "host/random_source.h"
#include "host/settings_store.h"
#include "host/wall_clock.h"
#include "scene/gameplay_scene.h"

namespace tabby::testing {

LevelData Level(int number, std::vector<GridPosition> cells, std::string hint) {
    return LevelData{number, std::move(cells), std::move(hint)};
}

// Hint numbers are indices into the cell list: 0-1-3-2 goes from top left to top right, down, and
// back to bottom left.
LevelData Square(int number) { return Level(number, {At(0, 0), At(0, 1), At(1, 0), At(1, 1)}, "0-1-3-2-"); }

LevelData EightCells(int number) {
    return Level(number, {At(3, 1), At(3, 2), At(3, 3), At(3, 4), At(4, 1), At(4, 2), At(4, 3), At(4, 4)},
                 "0-1-2-3-7-6-5-4-");
}

LevelData NineCells(int number) {
    return Level(number,
                 {At(2, 2), At(2, 3), At(2, 4), At(3, 2), At(3, 3), At(3, 4), At(4, 2), At(4, 3), At(4, 4)},
                 "0-1-2-5-4-3-6-7-8-");
}

LevelData Corridor(int number) {
    return Level(number, {At(4, 1), At(4, 2), At(4, 3), At(4, 4), At(4, 5)}, "0-1-2-3-4-");
}

BoardTest::BoardTest(double frameSeconds) : platform(runtime, HeadlessOptions{frameSeconds, {1080, 1920}}) {
    runtime.services().Provide<SettingsStore>(&store);
    runtime.services().Provide<RandomSource>(&random);
    runtime.services().Provide<WallClock>(&clock);
    runtime.services().Provide<AnalyticsSink>(&analytics);
    runtime.SetAudioBackend(&audio);
    // Set here, before a scene exists, so a test can still store another value ahead of Start.
    store.SetInt("Hint", 300);
}

void BoardTest::Start(std::vector<LevelData> levels, std::function<void(Manager&)> author) {
    GamePlaySceneOptions options{std::move(levels), ServiceLinks{}};
    // The builder keeps its own copies, since it runs when the scene loads. The author callback
    // comes after building but before the board's first frame, so its changes are in place when
    // the board starts.
    runtime.scenes().Register(kGamePlayScene, [options, author](Runtime& rt) {
        BuildGamePlayScene(rt, options);
        if (author) author(*rt.FindObjectOfType<Manager>(true));
    });
    runtime.scenes().LoadScene(kGamePlayScene);
    RunFrames(2);
    ASSERT_NE(Manager::Instance, nullptr);
    ASSERT_NE(ManagerCanvas::Instance, nullptr);
    // The play screen in place of the start screen, whose buttons would take touches on the board.
    canvas().objStart->SetActive(false);
    canvas().objGamePlay->SetActive(true);
    RunFrames(1);
}

void BoardTest::Load(int level) {
    canvas().indexLevel = level;
    // A lock left by an earlier level would otherwise carry over into this one.
    canvas().lockControl = false;
    Call([&] { manager().LoadLevel(level); });
}

GameObject* BoardTest::CellAt(GridPosition p) {
    for (GameObject* cell : manager().TransBtnArray) {
        const Vec3 local = cell->transform()->localPosition();
        if (LocalToGrid(local.x, local.y) == p) return cell;
    }
    ADD_FAILURE() << "no cell at row " << p.row << " column " << p.column;
    return nullptr;
}

GameObject* BoardTest::VisualAt(GridPosition p) { return CellAt(p)->transform()->GetChild(0)->gameObject(); }

// Computed from the grid alone, without looking up a cell, so a drag may also cross positions
// where the level has none.
Vec2 BoardTest::ScreenAt(GridPosition p) {
    const LocalPoint local = GridToLocal(p);
    const Vec3 world = manager().transBtn->TransformPoint({local.x, local.y, 0});
    return platform.WorldToScreen(world);
}

// Needs at least one cell. All events are sent before the frame runs, and a single cell makes a
// plain tap.
void BoardTest::Drag(const std::vector<GridPosition>& cells) {
    platform.PointerDown(ScreenAt(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) platform.PointerMove(ScreenAt(cells[i]));
    platform.PointerUp(ScreenAt(cells.back()));
    RunFrames(1);
}

std::vector<GridPosition> BoardTest::PathCells() {
    std::vector<GridPosition> cells;
    for (GameObject* visual : manager().BtnGrid) {
        // The path holds visuals, and the grid position belongs to the cell above each one.
        const Vec3 local = visual->transform()->parent()->localPosition();
        cells.push_back(LocalToGrid(local.x, local.y));
    }
    return cells;
}

std::string BoardTest::Connectors(GameObject* visual) {
    std::string mask;
    for (int i = 0; i < 4; ++i) mask += visual->transform()->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
    return mask;
}

int BoardTest::CatMoveSounds() const {
    const std::vector<std::string> played = audio.played();
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [](const std::string& clip) { return clip.rfind("cat_move_", 0) == 0; }));
}

}  // namespace tabby::testing
