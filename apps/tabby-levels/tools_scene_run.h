#pragma once
// solve and editor run the "Tools" scene headless for one frame: the solver and the editor
// do all their work when they first become active.

#include <memory>
#include <string>

#include "common/result.h"
#include "host/runtime.h"
#include "platform/headless/randoms.h"
#include "scene/tools/tools_scene.h"

namespace tabby::level_tool {

struct ToolsRun {
    Runtime runtime;
    SeededRandom random{1};
    ToolsScene scene;
};

// Reads all level files (each must parse; cells and hint strings are not checked, since the
// solver is how a hint string is made for a level that has none yet, and the tools refuse
// bad cells themselves) and runs the scene on level `level` with the solver's `budget`.
Result<std::unique_ptr<ToolsRun>> RunToolsScene(const std::string& assetsDirectory, int level, int budget);

}  // namespace tabby::level_tool
