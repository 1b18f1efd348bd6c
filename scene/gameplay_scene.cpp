#include "scene/gameplay_scene.h"

#include <utility>

#include "host/runtime.h"
#include "scene/board/board_object.h"
#include "scene/controllers/music_controller.h"
#include "scene/controllers/screens_controller.h"
#include "scene/controllers/wallet_controller.h"
#include "scene/levels/level_objects.h"
#include "scene/main_camera.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

void BuildGamePlayScene(Runtime& runtime, const GamePlaySceneOptions& options) {
    Camera* camera = BuildMainCamera(runtime);
    BuildServicesObjects(runtime, options.links);
    BuildMusicController(runtime);
    ScreensParts screens = BuildScreensController(runtime, camera);
    screens.canvas->managerShop = BuildWalletController(runtime, screens.blurRewardVideo);
    BuildBoard(runtime, BuildLevelObjects(runtime, options.levels));
}

void RegisterGamePlayScene(Runtime& runtime, GamePlaySceneOptions options) {
    runtime.scenes().Register(kGamePlayScene, [options = std::move(options)](Runtime& rt) {
        BuildGamePlayScene(rt, options);
    });
}

std::optional<Error> RegisterGamePlayScene(Runtime& runtime, const std::string& assetsDirectory, ServiceLinks links) {
    Result<std::vector<LevelData>> levels = LoadLevelSet(assetsDirectory);
    if (!levels) {
        Error error{"The levels were refused: " + levels.error()};
        runtime.log().LogError(error.message);
        return error;
    }
    RegisterGamePlayScene(runtime, GamePlaySceneOptions{std::move(levels).value(), std::move(links)});
    return std::nullopt;
}

}  // namespace tabby
