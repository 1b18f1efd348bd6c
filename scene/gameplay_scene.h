#pragma once
// The "GamePlay" scene: the camera, the services facade, the controllers and the board with
// the level objects. Each piece has its own builder; this file only composes them, so more
// screens can be added next to the board's pieces.

#include <string>
#include <utility>
#include <vector>

#include "common/level_file.h"
#include "common/result.h"
#include "scene/online/online_objects.h"
#include "scene/screens/controllers.h"
#include "scene/services/services_objects.h"

namespace tabby {

class Runtime;

inline constexpr const char* kGamePlayScene = "GamePlay";

struct GamePlaySceneOptions {
    GamePlaySceneOptions(std::vector<LevelData> levelSet, ServiceLinks serviceLinks, ScreenSettings screenSettings = {})
        : levels(std::move(levelSet)), links(std::move(serviceLinks)), screens(screenSettings) {}

    std::vector<LevelData> levels;  // level n at n - 1; checked when they were read
    ServiceLinks links;
    ScreenSettings screens;
    OnlineSettings online;
};

void BuildGamePlayScene(Runtime& runtime, const GamePlaySceneOptions& options);

// Registers "GamePlay" with these options.
void RegisterGamePlayScene(Runtime& runtime, GamePlaySceneOptions options);

// Reads the level set from the assets folder and registers "GamePlay" with it. A faulty level
// file refuses the whole set, so no level is ever built half-way: the error names the level
// and the fault, is written to the log, and the scene is not registered.
Result<void> RegisterGamePlayScene(Runtime& runtime, const std::string& assetsDirectory, ServiceLinks links,
                                  ScreenSettings screens = {}, OnlineSettings online = {});

}  // namespace tabby
