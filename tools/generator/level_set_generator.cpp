/*
 * Fills a pack slot by slot: SlotCells sets the size and MakeLevel grows a shape for it. Once the
 * pack is full, OrderingKey decides the order and ToLevelData attaches the numbers. GenerationRun
 * carries one random engine and one set of used outlines through a whole run, so a change in how
 * many draws one slot takes also shifts the levels after it. The first slot without a shape ends
 * the run with an error, and no partial set is returned.
 */
#include "tools/generator/level_set_generator.h"

#include <algorithm>
#include <cmath>

#include "common/hint_string.h"
#include "common/level_numbering.h"

namespace tabby {

int SlotCells(const PackGeneration& pack, int index, int slots) {
    // A single slot has no range to spread over, and slots - 1 would make the divisor below zero.
    if (slots <= 1) return pack.minCells;
    // From 6 to 10 cells over 4 slots the sizes are 6, 7, 9, 10: index 2 gives 6 + (2 * 4 * 2 + 3)
    // / 6 = 9.
    const int span = pack.maxCells - pack.minCells;
    // Rounded to the nearest whole cell.
    return pack.minCells + (2 * span * index + (slots - 1)) / (2 * (slots - 1));
}

double OrderingKey(const FastSolveReport& report) {
    // A count of 0 is taken as 1, since log2(0) is minus infinity. Difficulty 3 with 12 cells and
    // 8 solutions gives 3 + 3 - 3 = 3.
    const double solutions = static_cast<double>(std::max<std::int64_t>(1, report.solutions));
    return report.difficulty + report.cells / 4.0 - std::log2(solutions);
}

LevelData ToLevelData(const GeneratedLevel& level, int number) {
    return LevelData{number, level.cells, FormatHintString(level.hint)};
}

namespace {

struct GenerationRun {
    const GeneratorSettings& settings;
    LevelRandom random;
    ShapeSet used = MakeShapeSet();
    const GenerationProgress& progress;
    int done = 0;
    int total = 0;
};

// `count` levels of one pack's kind appended to `levels`, numbered on from its end.
Result<int> GeneratePack(GenerationRun& run, const PackGeneration& pack, int count, const std::string& name,
                         std::vector<LevelData>& levels) {
    std::vector<GeneratedLevel> slots;
    for (int index = 0; index < count; ++index) {
        CandidateSettings candidate;
        candidate.cells = SlotCells(pack, index, count);
        candidate.maxSolutions = pack.maxSolutions;
        candidate.shapesToTry = pack.shapesPerLevel;
        candidate.growPerMille = pack.growPerMille;
        candidate.extraStarts = pack.extraStarts;
        candidate.minHoles = pack.minHoles;
        candidate.nodeBudget = run.settings.nodeBudget;
        std::optional<GeneratedLevel> level = MakeLevel(candidate, run.random, run.used);
        if (!level) {
            return Error{"no new shape of " + std::to_string(candidate.cells) + " cells for " + name + " slot " +
                         std::to_string(index + 1) + "; raise shapesPerLevel or lower minHoles"};
        }
        // Measure every level alike, with the set's own counting limit.
        level->report = FastSolve(level->cells, {run.settings.solutionLimit, 0}).value();
        slots.push_back(std::move(*level));
        if (run.progress) run.progress(++run.done, run.total);
    }
    // Stable, so levels with equal keys stay in slot order and a seed keeps giving the same
    // numbering.
    std::stable_sort(slots.begin(), slots.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
        return OrderingKey(a.report) < OrderingKey(b.report);
    });
    // The number is taken from the size before the push, so each pack continues where the one
    // before it ended.
    for (const GeneratedLevel& level : slots) levels.push_back(ToLevelData(level, static_cast<int>(levels.size()) + 1));
    return count;
}

}  // namespace

Result<std::vector<LevelData>> GenerateLevelSet(const GeneratorSettings& settings, const GenerationProgress& progress) {
    GenerationRun run{settings, LevelRandom(settings.seed), MakeShapeSet(), progress, 0, kLevelCount};
    std::vector<LevelData> levels;
    for (int pack = 1; pack <= kPackCount; ++pack) {
        auto made = GeneratePack(run, settings.packs[static_cast<size_t>(pack - 1)], kLevelsPerPack,
                                 std::string(PackName(pack)), levels);
        if (!made) return Error{made.error()};
    }
    return levels;
}

Result<std::vector<LevelData>> GenerateCandidates(const GeneratorSettings& settings, const PackGeneration& pack,
                                                  int count, const GenerationProgress& progress) {
    // The outline set starts empty here, so candidates differ from one another but can repeat
    // shapes from another run.
    GenerationRun run{settings, LevelRandom(settings.seed), MakeShapeSet(), progress, 0, count};
    std::vector<LevelData> levels;
    auto made = GeneratePack(run, pack, count, "candidate", levels);
    if (!made) return Error{made.error()};
    return levels;
}

}  // namespace tabby
