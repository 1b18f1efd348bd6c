// The "Tools" scene: the solver runs on the board controller's level list, its copy stands
// where the board builds its own instance, the editor grid reads that copy cell for cell,
// and every committed level reads back onto the grid.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "board/Manager.h"
#include "common/level_file.h"
#include "host/runtime.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/randoms.h"
#include "scene/tools/tools_scene.h"
#include "tests/tools/level_objects.h"
#include "tools/cmh/cmh.h"
#include "tools/hint_key/HintKey.h"
#include "tools/level_tool/LevelReader.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/level_tool/LevelToolInfo.h"
#include "tools/level_tool/level_reading.h"
#include "tools/tt/TT.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;
using test::kSquare;
using test::Messages;

// Builds the scene and runs one frame, in which the solver, the editor grid and the reader do
// their work, so a test looks at finished results. The random source is provided before the build
// and is a member because the runtime gets its address. The screenshot key is switched off so that
// these tests make no folder.
struct Scene {
    Runtime runtime;
    SeededRandom random{7};
    ToolsScene parts;

    explicit Scene(ToolsSceneOptions options) {
        runtime.services().Provide<RandomSource>(&random);
        options.screenshotKey = false;
        parts = BuildToolsScene(runtime, options);
        runtime.RunFrame(1.0 / 60);
    }
    // The solver's instance of the level is the first child of transBtn, and its own children are
    // the cells in index order.
    Transform& SolverCopy() { return *parts.solver->transBtn->GetChild(0); }
};

// Tests that look only at the copy, the grid or the board pass a budget of 0, as they do not need
// the solver's path.
ToolsSceneOptions Options(const std::vector<std::vector<GridPosition>>& cells, int level, int budget = 1000000) {
    ToolsSceneOptions options;
    options.levels = test::MakeLevels(cells);
    options.level = level;
    options.budget = budget;
    return options;
}

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

TEST(ToolsScene, TheSolverPrintsTheChosenLevelOfTheBoardsList) {
    // Level numbers start at 1: the lone cell is level 1 and the square is level 2.
    Scene scene(Options({{{4, 3}}, kSquare}, 2));
    // From cell 0 the smallest neighbour is 1. Cell 2 lies diagonally from 1, so 3 comes next and
    // 2 last, which gives 0-1-3-2-.
    EXPECT_EQ(Messages(scene.runtime.log()), (std::vector<std::string>{"0-1-3-2-", "xxx___4", "xxx___7"}));
    EXPECT_EQ(scene.parts.solver->TransBtnArray.size(), 4u);
    EXPECT_EQ(scene.runtime.log().Count(LogLevel::Error), 0u);
}

TEST(ToolsScene, TheSolversCopyStandsWhereTheBoardBuildsTheLevel) {
    // The four corners of the field of 9 rows and 7 columns and its middle: a wrong spacing or
    // origin shows most at the edges.
    const std::vector<GridPosition> corners{{0, 0}, {0, 6}, {8, 0}, {8, 6}, {4, 3}};
    Scene scene(Options({corners}, 1, 0));
    // Makes the board build its own instance, whose cells land in TransBtnArray in the same index
    // order as the children of the solver's copy.
    scene.parts.manager->ChooseLoadLevel(1);
    const std::vector<GameObject*>& live = scene.parts.manager->TransBtnArray;
    ASSERT_EQ(live.size(), corners.size());
    for (std::size_t k = 0; k < live.size(); ++k) {
        const Vec3 copied = scene.SolverCopy().GetChild(static_cast<int>(k))->position();
        // Compared with a tolerance, because the two positions come through separate transforms
        // and may round differently.
        EXPECT_LT(Distance(copied, live[k]->transform()->position()), 1e-6f) << "cell " << k;
    }
}

TEST(ToolsScene, TheEditorMarksEachToolCellUnderACellWithItsIndex) {
    Scene scene(Options({{{4, 3}}, kSquare}, 2, 0));
    LevelTool& tool = *scene.parts.levelTool;
    EXPECT_TRUE(scene.parts.reader->unmatched.empty());
    for (int k = 0; k < 4; ++k) {
        LevelToolInfo* info = tool.FindCeil(k);
        ASSERT_NE(info, nullptr) << "cell " << k;
        // As in the tool, pos is (row, column): cell 1 of the square gives (0, 1).
        EXPECT_EQ(info->pos, (Vec2{static_cast<float>(kSquare[static_cast<std::size_t>(k)].row),
                                   static_cast<float>(kSquare[static_cast<std::size_t>(k)].column)}));
    }
    // Each cell takes three characters, with a dot where the tool cell has no mark, and row 0 is
    // printed first.
    EXPECT_EQ(FormatToolGrid(tool),
              "  0  1  .  .  .  .  .\n"
              "  2  3  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n"
              "  .  .  .  .  .  .  .\n");
}

TEST(ToolsScene, TheReaderReportsCellsNoToolCellStandsUnder) {
    // Built by hand rather than with Scene, whose constructor already runs the first frame; the
    // height has to change before that.
    Runtime runtime;
    SeededRandom random{3};
    runtime.services().Provide<RandomSource>(&random);
    ToolsSceneOptions options = Options({{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}}}, 1, 0);
    options.screenshotKey = false;
    ToolsScene parts = BuildToolsScene(runtime, options);
    // The grid is built in the first frame, so the change still counts. Rows 0 and 1 remain, which
    // leaves cell 3 at (2, 1) and cell 4 at (2, 2) with nothing above them.
    parts.levelTool->height = 2;  // the bottom row of the level has no tool cells
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(parts.reader->unmatched, (std::vector<int>{3, 4}));
    EXPECT_TRUE(runtime.log().ContainsPart("cell 3 of \"Level 1\" stands under no tool cell", LogLevel::Warning));
    // Cell 2 at (1, 1) is in the last row that remains, so the reading goes on past a level that
    // fits only in part.
    EXPECT_NE(parts.levelTool->FindCeil(2), nullptr);
    EXPECT_EQ(parts.levelTool->FindCeil(4), nullptr);
    // One reading only: later frames leave the grid alone.
    parts.levelTool->FindCeil(0)->Reset("cell");
    // A second reading in this frame would mark cell 0 again, and the lookup below would find it.
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(parts.levelTool->FindCeil(0), nullptr);
}

TEST(ToolsScene, EveryCommittedLevelReadsBackOntoTheEditorGrid) {
    auto levels = LoadLevelSet(TABBY_ASSETS_DIR);
    ASSERT_TRUE(levels) << levels.error();
    for (const LevelData& level : levels.value()) {
        ToolsSceneOptions options;
        // Each level stands alone in its list, whatever its own number, and options.level keeps
        // its default. A new scene for each level also means that no marks carry over.
        options.levels = {level};
        options.budget = 0;
        Scene scene(options);
        ASSERT_TRUE(scene.parts.reader->unmatched.empty()) << "level " << level.number;
        for (std::size_t k = 0; k < level.cells.size(); ++k) {
            LevelToolInfo* info = scene.parts.levelTool->FindCeil(static_cast<int>(k));
            ASSERT_NE(info, nullptr) << "level " << level.number << " cell " << k;
            EXPECT_EQ(info->pos, (Vec2{static_cast<float>(level.cells[k].row), static_cast<float>(level.cells[k].column)}))
                << "level " << level.number << " cell " << k;
        }
    }
}

TEST(ToolsScene, TheSolversHintPassesTheLevelCheck) {
    for (int number : {1, 30, 61}) {
        auto level = LoadLevelFile(TABBY_ASSETS_DIR, number);
        ASSERT_TRUE(level) << level.error();
        ToolsSceneOptions options;
        options.levels = {level.value()};
        Scene scene(options);
        LevelData solved = level.value();
        // Only the hint is replaced, so FindLevelFaults judges the solver's path against the
        // level's own cells. An empty result means that it found no fault.
        solved.hint = scene.parts.solver->hint;
        EXPECT_TRUE(FindLevelFaults(solved).empty()) << "level " << number << ": " << solved.hint;
    }
}

// H prints the board's path as a hint string, once per press and nothing between presses.
// On a freshly loaded level the path is the start cell alone. (Drawing in this scene waits
// for the play screen's canvas and music, which the board's touches need; ReadHint's string
// for a drawn path is tested with the board.)
TEST(ToolsScene, TheHintKeyPrintsTheBoardsPath) {
    Runtime runtime;
    // The key presses go through the platform, so this test drives the frames itself instead of
    // using Scene.
    HeadlessPlatform platform(runtime);
    SeededRandom random{5};
    runtime.services().Provide<RandomSource>(&random);
    ToolsSceneOptions options = Options({kSquare}, 1, 0);
    options.screenshotKey = false;
    ToolsScene parts = BuildToolsScene(runtime, options);
    platform.RunFrames(1);
    parts.manager->ChooseLoadLevel(1);
    platform.RunFrames(1);
    // Lines are counted from here, because the log may already hold some from the solver's first
    // frame.
    const std::size_t before = Messages(runtime.log()).size();

    platform.PressKey(HintKey::kKey);
    platform.RunFrames(1);
    std::vector<std::string> printed = Messages(runtime.log());
    ASSERT_EQ(printed.size(), before + 1);
    // Each index is followed by a dash, so a path of one cell ends in one too.
    EXPECT_EQ(printed.back(), "0-");
    EXPECT_EQ(parts.manager->hint, "0-");
    platform.RunFrames(2);
    EXPECT_EQ(Messages(runtime.log()).size(), before + 1) << "one line per press";
    // A new press prints again although the path has not changed.
    platform.PressKey(HintKey::kKey);
    platform.RunFrames(1);
    EXPECT_EQ(Messages(runtime.log()).size(), before + 2);
}

TEST(ToolsScene, TheScreenshotKeyUsesItsFolder) {
    const fs::path folder = fs::temp_directory_path() / "tabby_tools_scene_shots";
    // Removed beforehand, so that finding the folder later proves this run made it.
    fs::remove_all(folder);
    Runtime runtime;
    SeededRandom random{1};
    runtime.services().Provide<RandomSource>(&random);
    ToolsSceneOptions options = Options({kSquare}, 1, 0);
    options.screenshotFolder = folder.string();
    ToolsScene parts = BuildToolsScene(runtime, options);
    runtime.RunFrame(1.0 / 60);
    ASSERT_NE(parts.screenshots, nullptr);
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove_all(folder);
}

TEST(ToolsScene, RegistersOnlyWithASoundLevelSet) {
    Runtime runtime;
    // A refused level set leaves the scene unregistered and shows both in the result and in the
    // log. The same runtime can still register the scene afterwards, as the second call does.
    EXPECT_FALSE(RegisterToolsScene(runtime, "/nonexistent/assets", {}).ok());
    EXPECT_FALSE(runtime.scenes().IsRegistered(kToolsScene));
    EXPECT_TRUE(runtime.log().ContainsPart("The levels were refused", LogLevel::Error));
    EXPECT_TRUE(RegisterToolsScene(runtime, TABBY_ASSETS_DIR, {}).ok());
    EXPECT_TRUE(runtime.scenes().IsRegistered(kToolsScene));
}

}  // namespace
}  // namespace tabby
