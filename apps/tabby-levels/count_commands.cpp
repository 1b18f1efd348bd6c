// tabby-levels fast-solve and count: run the fast solver over chosen levels (all by
// default), counting solutions up to --limit and printing the branching difficulty;
// fast-solve also prints the first solution as a hint string.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "apps/tabby-levels/assets_option.h"
#include "apps/tabby-levels/commands.h"
#include "apps/tabby-levels/progress_bar.h"
#include "common/hint_string.h"
#include "common/level_file.h"
#include "common/level_numbering.h"
#include "tools/solver/fast_solver.h"

namespace tabby::level_tool {

namespace {

// One instance is shared by the parser, which fills it, and the command's callback, which reads
// it. An empty `levels` means the whole set.
struct SolveRequest {
    std::string assetsDirectory;
    std::vector<int> levels;
    std::int64_t limit = 1000;
    bool printHint = false;
};

void PrintReport(const LevelData& level, const FastSolveReport& report, bool printHint) {
    const int pack = PackOfLevel(level.number);
    // A count cut short by the limit gets a plus sign: 1000 solutions with limitReached set prints
    // as "1000+ solutions".
    std::printf("level %3d (%s %d): %d cells, %lld%s solution%s, %lld nodes, %d choice points, forced %.2f, "
                "difficulty %.2f\n",
                level.number, std::string(PackName(pack)).c_str(), NumberInPack(level.number), report.cells,
                static_cast<long long>(report.solutions), report.limitReached ? "+" : "",
                report.solutions == 1 ? "" : "s", static_cast<long long>(report.nodes), report.choicePoints,
                report.forcedRatio, report.difficulty);
    if (!printHint) return;
    if (report.firstSolution.empty()) {
        std::printf("  no solution\n");
    } else {
        const std::string hint = FormatHintString(report.firstSolution);
        // A different hint is only noted and does not change the exit code, since a level with
        // several solutions can have a valid stored hint that is not the first one found.
        std::printf("  %s%s\n", hint.c_str(), hint == level.hint ? "" : "  (differs from the stored hint)");
    }
}

int RunSolve(const SolveRequest& request) {
    std::vector<int> numbers = request.levels;
    if (numbers.empty()) {
        for (int n = 1; n <= kLevelCount; ++n) numbers.push_back(n);
    }
    // A total of 0 disables the bar, so a run over one level draws none.
    ProgressBar progress("solving", numbers.size() > 1 ? static_cast<int>(numbers.size()) : 0);
    std::vector<std::pair<LevelData, FastSolveReport>> results;
    int faults = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int number : numbers) {
        auto level = LoadLevelFile(request.assetsDirectory, number);
        if (level) {
            auto report = FastSolve(level.value().cells, {request.limit, 0});
            // A solver failure is folded into `level`, so the branch below reports it the same way
            // as a file that failed to load.
            if (report) results.emplace_back(std::move(level).value(), std::move(report).value());
            else level = Error{report.error()};
        }
        if (!level) {
            // A failed level is reported and counted, and the loop goes on with the rest; one
            // fault is enough to make the exit code 1.
            std::cerr << level.error() << "\n";
            ++faults;
        }
        // Solved and failed levels together give the number handled, so the bar still reaches its
        // end when some fail.
        progress.Show(static_cast<int>(results.size()) + faults);
    }
    // Taken before the reports are printed, so the time covers loading, solving and drawing the
    // bar.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.Finish();
    // The reports wait until Finish has ended the bar's line, so the two do not mix on a terminal.
    for (const auto& [level, report] : results) PrintReport(level, report, request.printHint);
    std::printf("%zu levels solved in %.3f s\n", results.size(), seconds);
    return faults == 0 ? 0 : 1;
}

void AddCountingCommand(CLI::App& app, int& exitCode, const char* name, const char* description, bool printHint) {
    CLI::App* command = app.add_subcommand(name, description);
    // The options are bound to this object's fields and the callback runs after this function has
    // returned, so the callback's copy of the shared pointer keeps it alive. `exitCode` is held by
    // reference and must outlive the parse.
    auto request = std::make_shared<SolveRequest>();
    request->printHint = printHint;
    AddAssetsOption(*command, request->assetsDirectory);
    // The range is checked for each number given. Repeated numbers are kept, so such a level is
    // solved and printed again.
    command->add_option("levels", request->levels, "level numbers (all 240 when none)")
        ->check(CLI::Range(1, kLevelCount));
    command->add_option("--limit", request->limit, "stop counting at this many solutions")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40))
        ->capture_default_str();
    command->callback([request, &exitCode] { exitCode = RunSolve(*request); });
}

}  // namespace

void AddFastSolveCommand(CLI::App& app, int& exitCode) {
    AddCountingCommand(app, exitCode, "fast-solve",
                    "Solve levels with the fast solver: the first solution's hint string, solution count and "
                    "difficulty",
                    true);
}

void AddCountCommand(CLI::App& app, int& exitCode) {
    AddCountingCommand(app, exitCode, "count", "Count solutions of levels up to --limit and print their difficulty",
                    false);
}

}  // namespace tabby::level_tool
