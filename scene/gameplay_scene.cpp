#include "scene/gameplay_scene.h"

#include <utility>

#include "host/runtime.h"
#include "scene/board/board_object.h"
#include "scene/levels/level_objects.h"
#include "scene/main_camera.h"

namespace tabby {

void BuildGamePlayScene(Runtime& runtime, const GamePlaySceneOptions& options) {
    Camera* camera = BuildMainCamera(runtime);
    BuildServicesObjects(runtime, options.links);
    BuildScreenControllers(runtime, camera, options.screens);
    BuildBoard(runtime, BuildLevelObjects(runtime, options.levels));
}

void RegisterGamePlayScene(Runtime& runtime, GamePlaySceneOptions options) {
    runtime.scenes().Register(kGamePlayScene, [options = std::move(options)](Runtime& rt) {
        BuildGamePlayScene(rt, options);
    });
}

std::optional<Error> RegisterGamePlayScene(Runtime& runtime, const std::string& assetsDirectory, ServiceLinks links,
                                          ScreenSettings screens) {
    Result<std::vector<LevelData>> levels = LoadLevelSet(assetsDirectory);
    if (!levels) {
        Error error{"The levels were refused: " + levels.error()};
        runtime.log().LogError(error.message);
        return error;
    }
    RegisterGamePlayScene(runtime, GamePlaySceneOptions{std::move(levels).value(), std::move(links), screens});
    return std::nullopt;
}

}  // namespace tabby
