// tabby-levels solve N: runs the path solver of the "Tools" scene on level N with a step
// budget and prints its log: the hint string of the first path found, a step line for every
// complete path and every step past the budget, the ask for a larger budget, or "KC" when
// no path exists. The hint string is the result, so it is printed even when a long search
// has pushed it out of the log. Exits 0 when the printed path covers every cell.

#include <cstdio>
#include <limits>
#include <memory>

#include "apps/tabby-levels/assets_option.h"
#include "apps/tabby-levels/commands.h"
#include "apps/tabby-levels/tools_scene_run.h"
#include "common/hint_string.h"
#include "common/level_numbering.h"
#include "tools/tt/TT.h"

namespace tabby::level_tool {

namespace {

struct SolveRequest {
    std::string assetsDirectory;
    int level = 1;
    int budget = 1000000;
};

// The solver writes messages, and errors when it refuses a level; warnings come from other
// parts of the scene and are not the solver's to show.
void PrintLog(const DebugLog& log, const TT& solver) {
    if (log.entries().size() >= DebugLog::kKeptEntries) {
        std::printf("(the log keeps its last %zu lines; earlier ones are not shown)\n", DebugLog::kKeptEntries);
    }
    if (solver.Dem > 0 && !log.Contains(solver.hint)) std::printf("%s\n", solver.hint.c_str());
    for (const LogEntry& entry : log.entries()) {
        if (entry.level == LogLevel::Message) std::printf("%s\n", entry.text.c_str());
        if (entry.level == LogLevel::Error) std::printf("error: %s\n", entry.text.c_str());
    }
}

int RunSolve(const SolveRequest& request) {
    auto run = RunToolsScene(request.assetsDirectory, request.level, request.budget);
    if (!run) {
        std::fprintf(stderr, "%s\n", run.error().c_str());
        return 1;
    }
    Runtime& runtime = run.value()->runtime;
    const TT& solver = *run.value()->scene.solver;
    PrintLog(runtime.log(), solver);
    if (runtime.log().Count(LogLevel::Error) > 0) return 1;
    const auto entries = ParseHintString(solver.hint);
    const bool complete = entries && static_cast<int>(entries.value().size()) == solver.n && solver.Dem > 0;
    std::printf("level %d: %d cells, %lld steps with a budget of %d; %s\n", request.level, solver.n,
                static_cast<long long>(solver.countTT), request.budget,
                solver.Dem == 0 ? "no path" : complete ? "hint string complete" : "path not complete");
    return complete ? 0 : 1;
}

}  // namespace

void AddSolveCommand(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "solve", "Run the backtracking path solver on one level and print its log (exit 0 when the path is complete)");
    auto request = std::make_shared<SolveRequest>();
    AddAssetsOption(*command, request->assetsDirectory);
    command->add_option("level", request->level, "level number")->required()->check(CLI::Range(1, kLevelCount));
    command->add_option("--budget", request->budget, "search steps before the solver gives up")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()))
        ->capture_default_str();
    command->callback([request, &exitCode] { exitCode = RunSolve(*request); });
}

}  // namespace tabby::level_tool
