// tabby-levels check: every committed level parses, fits the board, has a hint string
// that walks every cell once from the start, and has an outline of its own, centred.

#include <iostream>
#include <memory>

#include "apps/tabby-levels/assets_option.h"
#include "apps/tabby-levels/commands.h"
#include "common/level_file.h"
#include "common/level_numbering.h"
#include "common/level_outline.h"
#include "tools/generator/shape_key.h"

namespace tabby::level_tool {

namespace {

int RunCheck(const std::string& assetsDirectory) {
    LevelSetReport report = ReadLevelSet(assetsDirectory);
    const std::vector<std::string> repeats = FindRepeatedShapes(report.levels);
    report.faults.insert(report.faults.end(), repeats.begin(), repeats.end());
    const std::vector<std::string> offCentre = FindOffCentreOutlines(report.levels);
    report.faults.insert(report.faults.end(), offCentre.begin(), offCentre.end());
    for (const std::string& fault : report.faults) std::cout << fault << "\n";
    std::cout << kLevelCount << " levels checked in " << assetsDirectory << "/levels: " << report.faults.size()
              << (report.faults.size() == 1 ? " fault" : " faults") << "\n";
    return report.faults.empty() ? 0 : 1;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand("check", "Validate every committed level; exits non-zero on any fault");
    auto assets = std::make_shared<std::string>();
    AddAssetsOption(*command, *assets);
    command->callback([assets, &exitCode] { exitCode = RunCheck(*assets); });
}

}  // namespace tabby::level_tool
