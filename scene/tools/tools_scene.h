#pragma once
// The "Tools" authoring scene: the board controller with the level list, the path solver
// on one level, the grid level editor reading the solver's copy of that level, and two keys:
//   H      prints the path drawn on the board as a hint string to the debug log
//   space  saves a screenshot (with `screenshotKey`)
// The solver's copy stands where the board places its levels, so both tools read the levels'
// real world positions.

#include <string>
#include <vector>

#include "common/level_file.h"
#include "common/result.h"

namespace tabby {

class LevelReader;
class LevelTool;
class Manager;
class Runtime;
class TT;
class HintKey;
class cmh;

inline constexpr const char* kToolsScene = "Tools";

struct ToolsSceneOptions {
    std::vector<LevelData> levels;  // level n at n - 1
    int level = 1;                  // the level the solver and the editor read
    int budget = 1000000;           // the solver's step budget
    bool screenshotKey = true;
    std::string screenshotFolder = "ScreenshotFolder";
};

struct ToolsScene {
    Manager* manager = nullptr;
    TT* solver = nullptr;
    LevelTool* levelTool = nullptr;
    LevelReader* reader = nullptr;
    HintKey* hintKey = nullptr;
    cmh* screenshots = nullptr;  // nullptr without the screenshot key
};

ToolsScene BuildToolsScene(Runtime& runtime, const ToolsSceneOptions& options);

// Registers "Tools" with these options.
void RegisterToolsScene(Runtime& runtime, ToolsSceneOptions options);

// Reads the level set from the assets folder into `options.levels` and registers "Tools".
// A faulty level file refuses the set: the error names the level and the fault, and the
// scene is not registered.
Result<void> RegisterToolsScene(Runtime& runtime, const std::string& assetsDirectory,
                                ToolsSceneOptions options);

}  // namespace tabby
