/*
 * Assembles the authoring scene and registers it under its name. The board comes first, because
 * the solver's level anchor hangs under it and the hint key reads from it. The solver, the level
 * editor and its reader are then joined through that one anchor transform: the solver is given it
 * as grid and button parent, the reader as its source.
 */
#include "scene/tools/tools_scene.h"

#include <utility>

#include "board/Manager.h"
#include "host/runtime.h"
#include "scene/board/board_object.h"
#include "scene/levels/level_objects.h"
#include "scene/main_camera.h"
#include "scene/tools/level_tool_object.h"
#include "tools/cmh/cmh.h"
#include "tools/hint_key/HintKey.h"
#include "tools/level_tool/LevelReader.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/tt/TT.h"

namespace tabby {

ToolsScene BuildToolsScene(Runtime& runtime, const ToolsSceneOptions& options) {
    ToolsScene scene;
    BuildMainCamera(runtime);
    scene.manager = BuildBoard(runtime, BuildLevelObjects(runtime, options.levels));

    // The solver copies its level under the board, next to where the board puts its own
    // instances; the one transform is both the parent and the anchor of the copy.
    Transform* solverLevel = runtime.CreateObject("SolverLevel", scene.manager->transform())->transform();
    solverLevel->SetLocalPosition(scene.manager->transBtn->localPosition());
    scene.solver = runtime.CreateObject("PathSolver")->AddComponent<TT>();
    scene.solver->indexLevelChoose = options.level;
    scene.solver->numerTry = options.budget;
    scene.solver->transGrid = solverLevel;
    scene.solver->transBtn = solverLevel;

    scene.levelTool = BuildLevelToolObject(runtime);
    // Shares the editor's object, so the two are found and removed together.
    scene.reader = scene.levelTool->gameObject()->AddComponent<LevelReader>();
    scene.reader->tool = scene.levelTool;
    scene.reader->source = solverLevel;

    scene.hintKey = runtime.CreateObject("HintKey")->AddComponent<HintKey>();
    scene.hintKey->board = scene.manager;

    // Without the key no object is made and the pointer stays null, so users of the returned
    // struct must test it.
    if (options.screenshotKey) {
        scene.screenshots = runtime.CreateObject("Screenshots")->AddComponent<cmh>();
        scene.screenshots->folder = options.screenshotFolder;
    }
    return scene;
}

void RegisterToolsScene(Runtime& runtime, ToolsSceneOptions options) {
    // The options move into the callback, which outlives this call, and each build reads that
    // stored copy. The returned ToolsScene is dropped here; only direct callers of BuildToolsScene
    // get the pointers.
    runtime.scenes().Register(kToolsScene, [options = std::move(options)](Runtime& rt) { BuildToolsScene(rt, options); });
}

Result<void> RegisterToolsScene(Runtime& runtime, const std::string& assetsDirectory,
                                ToolsSceneOptions options) {
    // Loading comes before registering, so a refused set returns its error with nothing
    // registered.
    Result<std::vector<LevelData>> levels = LoadLevelSet(assetsDirectory);
    if (!levels) {
        Error error{"The levels were refused: " + levels.error()};
        runtime.log().LogError(error.message);
        return error;
    }
    options.levels = std::move(levels).value();
    // Picks the overload without a directory, so this is not a recursive call.
    RegisterToolsScene(runtime, std::move(options));
    return {};
}

}  // namespace tabby
