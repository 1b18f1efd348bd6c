#pragma once
// A headless play scene with small fixture levels, driven the way a player drives it:
// pointer drags across cells and frames of a fixed length.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/Manager.h"
#include "common/level_file.h"
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/randoms.h"
#include "platform/headless/recording_audio_backend.h"
#include "platform/storage/memory_settings_store.h"
#include "tests/services/services_doubles.h"

namespace tabby::testing {

// Fixture levels, all cells given as (row, column) in child order.
LevelData Level(int number, std::vector<GridPosition> cells, std::string hint);
// 2 x 2 square, child 0 top left, 1 top right, 2 bottom left, 3 bottom right; "0-1-3-2-".
LevelData Square(int number);
// 2 x 4 rectangle, row-major from (3, 1); snakes right along the top and back along the bottom.
LevelData EightCells(int number);
// 3 x 3 square at rows 2..4, columns 2..4, row-major, start top left; snake solution.
LevelData NineCells(int number);
// A straight corridor of five cells in row 4, columns 1..5, start at the left end.
LevelData Corridor(int number);

class BoardTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    explicit BoardTest(double frameSeconds = kFrame);

    // Builds the play scene with these levels (level n at n - 1) and shows the play screen.
    // `author` may change the board's authored fields before the board first starts.
    void Start(std::vector<LevelData> levels, std::function<void(Manager&)> author = nullptr);
    void RunFrames(int n) { platform.RunFrames(n); }

    Manager& manager() { return *Manager::Instance; }
    ManagerCanvas& canvas() { return *ManagerCanvas::Instance; }

    // Loads a level the way the level list does.
    void Load(int level);

    // The live cell at a grid position, and its visual.
    GameObject* CellAt(GridPosition p);
    GameObject* VisualAt(GridPosition p);
    Vec2 ScreenAt(GridPosition p);

    // Presses on the first cell, slides through the others, lets go; then runs one frame.
    void Drag(const std::vector<GridPosition>& cells);
    // The path as grid positions.
    std::vector<GridPosition> PathCells();
    // Which connectors (children 0..3) of a visual are active, as a 4-character mask "0100".
    static std::string Connectors(GameObject* visual);
    int CatMoveSounds() const;

    // Runs an operation the way the frame loop runs a callback: errors end it in the log.
    template <class F>
    void Call(F&& f) {
        runtime.Guard("test", f);
    }

    // The services outlive the runtime, whose teardown still calls into them.
    MemorySettingsStore store;
    ScriptedRandom random;
    ManualWallClock clock{LocalTicks(2026, 1, 1, 12, 0, 0)};
    RecordingAudioBackend audio;
    RecordingSink analytics;
    Runtime runtime;
    HeadlessPlatform platform;
};

// Grid positions read nicer in tables.
inline GridPosition At(int row, int column) { return GridPosition{row, column}; }

}  // namespace tabby::testing
