/*
 * Loads the whole level set from disk, builds the scene for one chosen level, runs a single frame
 * and hands the finished state to the caller. The first level that cannot be read or parsed ends
 * the run with an error, even when it is not the chosen one.
 */
#include "apps/tabby-levels/tools_scene_run.h"

#include <fstream>
#include <iterator>

#include "common/level_numbering.h"

namespace tabby::level_tool {

namespace {

Result<LevelData> ReadLevel(const std::string& assetsDirectory, int number) {
    const std::string path = LevelFilePath(assetsDirectory, number);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"level " + std::to_string(number) + ": cannot read " + path};
    return ParseLevelText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), number);
}

}  // namespace

Result<std::unique_ptr<ToolsRun>> RunToolsScene(const std::string& assetsDirectory, int level, int budget) {
    ToolsSceneOptions options;
    for (int number = 1; number <= kLevelCount; ++number) {
        Result<LevelData> read = ReadLevel(assetsDirectory, number);
        if (!read) return Error{read.error()};
        options.levels.push_back(std::move(read).value());
    }
    options.level = level;
    options.budget = budget;
    // A command-line run draws nothing, so it takes no screenshots.
    options.screenshotKey = false;
    // The run is on the heap so that its members keep their addresses when it is returned; the
    // runtime holds a pointer to `random`.
    auto run = std::make_unique<ToolsRun>();
    // Registered before the scene is built and run, so the random source is in place for both
    // steps.
    run->runtime.services().Provide<RandomSource>(&run->random);
    run->scene = BuildToolsScene(run->runtime, options);
    run->runtime.RunFrame(1.0 / 60);
    return run;
}

}  // namespace tabby::level_tool
