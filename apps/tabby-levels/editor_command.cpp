// tabby-levels editor N: reads level N onto the grid level editor of the "Tools" scene and
// prints the grid, each tool cell showing the index of the level cell it stands under.

#include <cstdio>
#include <memory>

#include "apps/tabby-levels/assets_option.h"
#include "apps/tabby-levels/commands.h"
#include "apps/tabby-levels/tools_scene_run.h"
#include "common/level_numbering.h"
#include "tools/level_tool/LevelReader.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/level_tool/level_reading.h"

namespace tabby::level_tool {

namespace {

struct EditorRequest {
    std::string assetsDirectory;
    int level = 1;
};

int RunEditor(const EditorRequest& request) {
    // The editor reads the solver's copy of the level; a budget of nothing keeps the
    // solver from searching.
    auto run = RunToolsScene(request.assetsDirectory, request.level, 0);
    if (!run) {
        std::fprintf(stderr, "%s\n", run.error().c_str());
        return 1;
    }
    ToolsRun& tools = *run.value();
    for (const LogEntry& entry : tools.runtime.log().entries()) {
        if (entry.level == LogLevel::Error) std::fprintf(stderr, "error: %s\n", entry.text.c_str());
    }
    if (tools.runtime.log().Count(LogLevel::Error) > 0) return 1;
    LevelTool& tool = *tools.scene.levelTool;
    std::printf("level %d on the %d x %d editor grid (row 0 at the top; . = no cell)\n%s", request.level,
                tool.width, tool.height, FormatToolGrid(tool).c_str());
    const std::vector<int>& unmatched = tools.scene.reader->unmatched;
    for (int cell : unmatched) std::printf("cell %d stands under no tool cell\n", cell);
    return unmatched.empty() ? 0 : 1;
}

}  // namespace

void AddEditorCommand(CLI::App& app, int& exitCode) {
    CLI::App* command =
        app.add_subcommand("editor", "Read one level onto the grid level editor and print the grid with each cell's index");
    auto request = std::make_shared<EditorRequest>();
    AddAssetsOption(*command, request->assetsDirectory);
    command->add_option("level", request->level, "level number")->required()->check(CLI::Range(1, kLevelCount));
    command->callback([request, &exitCode] { exitCode = RunEditor(*request); });
}

}  // namespace tabby::level_tool
