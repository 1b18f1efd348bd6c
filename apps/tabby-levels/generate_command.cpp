// tabby-levels generate: grows new levels with hint strings. With --settings it makes the
// whole 240-level set again from the committed settings; otherwise it writes --count
// candidate levels of the given sizes for a designer to pick from.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "apps/tabby-levels/commands.h"
#include "apps/tabby-levels/progress_bar.h"
#include "common/level_file.h"
#include "common/level_numbering.h"
#include "tools/generator/level_set_generator.h"

namespace tabby::level_tool {

namespace {

// A non-empty `settingsFile` selects the whole-set mode, and the fields from `seed` down are then
// not read.
struct GenerateRequest {
    std::string settingsFile;
    std::string outputDirectory;
    std::uint64_t seed = 1;
    int count = 10;
    PackGeneration pack;
    std::int64_t solutionLimit = 1000;
    // No option changes this, so candidate runs use the value given here.
    std::int64_t nodeBudget = 500000;
};

// Reads the whole file into memory before parsing. A file that cannot be opened gives an error
// with its path, and parse errors go back to the caller as they are.
Result<GeneratorSettings> ReadSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Error{"cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseGeneratorSettings(text.str());
}

// Writes each level as <dir>/NNN.txt after reading it back through the level checks.
int WriteLevels(const std::vector<LevelData>& levels, const std::string& directory) {
    std::error_code error;
    // This overload reports failure through `error` instead of throwing. A folder that already
    // exists is not a failure.
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::cerr << "cannot create " << directory << ": " << error.message() << "\n";
        return 1;
    }
    // Stops at the first faulty or unwritable level; files written before it stay in the folder.
    for (const LevelData& level : levels) {
        const std::string text = FormatLevelText(level);
        auto reread = ParseLevelText(text, level.number);
        // A parse failure becomes a list of one fault, so text that cannot be read back and a
        // level that breaks a rule leave by the same branch below.
        const std::vector<std::string> faults = reread ? FindLevelFaults(reread.value()) : std::vector<std::string>{reread.error()};
        if (!faults.empty()) {
            std::cerr << "generated a faulty level: " << faults.front() << "\n";
            return 1;
        }
        const std::string path = directory + "/" + LevelFileName(level.number);
        // Binary mode writes the line ends just as they were formatted, and truncation replaces an
        // older file with the same number.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out a write error, such as a full disk, that the destructor would
        // swallow. It also catches a failed open, because such a stream stays in the failed state.
        if (!out.flush()) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << levels.size() << " levels written to " << directory << "\n";
    return 0;
}

int RunGenerate(const GenerateRequest& request) {
    // The total follows the mode: the full level count with a settings file, the wanted number of
    // candidates without one.
    ProgressBar progress("generating", request.settingsFile.empty() ? request.count : kLevelCount);
    const GenerationProgress show = [&progress](int done, int) { progress.Show(done); };
    // A placeholder, needed because the two branches assign the result; it is overwritten on each
    // path that reaches the check below.
    Result<std::vector<LevelData>> levels = Error{""};
    if (!request.settingsFile.empty()) {
        auto settings = ReadSettings(request.settingsFile);
        if (!settings) {
            std::cerr << settings.error() << "\n";
            return 1;
        }
        levels = GenerateLevelSet(settings.value(), show);
    } else {
        // Settings not assigned here keep the defaults of GeneratorSettings; the sizes and shape
        // wishes travel separately in `request.pack`.
        GeneratorSettings settings;
        settings.seed = request.seed;
        settings.solutionLimit = request.solutionLimit;
        settings.nodeBudget = request.nodeBudget;
        levels = GenerateCandidates(settings, request.pack, request.count, show);
    }
    // Ends the bar's line before an error or the summary is printed.
    progress.Finish();
    if (!levels) {
        std::cerr << levels.error() << "\n";
        return 1;
    }
    return WriteLevels(levels.value(), request.outputDirectory);
}

}  // namespace

void AddGenerateCommand(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "generate", "Grow new levels with hint strings: the whole set from --settings, or --count candidates");
    // Shared with the callback, which runs during the parse, after this function has returned.
    auto request = std::make_shared<GenerateRequest>();
    command->add_option("--out", request->outputDirectory, "folder that receives NNN.txt level files")->required();
    command->add_option("--settings", request->settingsFile,
                        "settings file of the whole set (assets/levels/generator.json); the options below are "
                        "then not used")
        ->check(CLI::ExistingFile);
    command->add_option("--seed", request->seed, "seed of the random source")->capture_default_str();
    command->add_option("--count", request->count, "how many candidates")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    // Each size is checked against the board on its own here; their order is checked in the
    // callback, once both are known.
    command->add_option("--min-cells", request->pack.minCells, "cells of the first candidate")
        ->check(CLI::Range(1, kBoardCells))
        ->capture_default_str();
    command->add_option("--max-cells", request->pack.maxCells, "cells of the last candidate; sizes rise evenly")
        ->check(CLI::Range(1, kBoardCells))
        ->capture_default_str();
    command->add_option("--max-solutions", request->pack.maxSolutions, "wanted solutions at most")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    command->add_option("--shapes", request->pack.shapesPerLevel, "shapes grown and compared per candidate")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    command->add_option("--extra-starts", request->pack.extraStarts, "random start cells tried besides the path ends")
        ->check(CLI::Range(0, kBoardCells))
        ->capture_default_str();
    // The upper bound is one below the board size, which leaves room for at least one cell in the
    // level.
    command->add_option("--min-holes", request->pack.minHoles, "empty places wanted inside the outline's box")
        ->check(CLI::Range(0, kBoardCells - 1))
        ->capture_default_str();
    command->add_option("--limit", request->solutionLimit, "counting limit of the difficulty measure")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40))
        ->capture_default_str();
    // Runs after all options are read, so the two sizes can be compared whatever their order on
    // the command line. With 30 as the minimum, 30 as the maximum passes and 29 is refused. The
    // exception travels out through the parser, so it is reported like any other bad argument and
    // nothing is generated.
    command->callback([request, &exitCode] {
        if (request->pack.maxCells < request->pack.minCells) {
            throw CLI::ValidationError("--max-cells", "must not be below --min-cells");
        }
        exitCode = RunGenerate(*request);
    });
}

}  // namespace tabby::level_tool
