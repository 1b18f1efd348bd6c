/*
 * Registers the play scene's builder under its name and, when that builder is called, puts the
 * scene together piece by piece. The overload that takes a folder reads the levels first and
 * reaches the registration only if they load.
 */
#include "scene/gameplay_scene.h"

#include <utility>

#include "host/runtime.h"
#include "scene/board/board_object.h"
#include "scene/levels/level_objects.h"
#include "scene/main_camera.h"

namespace tabby {

// The camera comes first because the screen controllers take its pointer. The level objects are
// made within the last call and go straight to the board.
void BuildGamePlayScene(Runtime& runtime, const GamePlaySceneOptions& options) {
    Camera* camera = BuildMainCamera(runtime);
    BuildServicesObjects(runtime, options.links);
    BuildOnlineObjects(runtime, options.online);
    BuildScreenControllers(runtime, camera, options.screens);
    BuildBoard(runtime, BuildLevelObjects(runtime, options.levels));
}

void RegisterGamePlayScene(Runtime& runtime, GamePlaySceneOptions options) {
    // The callback owns the options, so they outlive this call, and it only reads them, so each
    // build starts from the same values.
    runtime.scenes().Register(kGamePlayScene, [options = std::move(options)](Runtime& rt) {
        BuildGamePlayScene(rt, options);
    });
}

Result<void> RegisterGamePlayScene(Runtime& runtime, const std::string& assetsDirectory, ServiceLinks links,
                                  ScreenSettings screens, OnlineSettings online) {
    Result<std::vector<LevelData>> levels = LoadLevelSet(assetsDirectory);
    if (!levels) {
        Error error{"The levels were refused: " + levels.error()};
        runtime.log().LogError(error.message);
        return error;
    }
    GamePlaySceneOptions options{std::move(levels).value(), std::move(links), screens};
    // The constructor has no parameter for these; without this line auto login would stay off.
    options.online = std::move(online);
    RegisterGamePlayScene(runtime, std::move(options));
    return {};
}

}  // namespace tabby
