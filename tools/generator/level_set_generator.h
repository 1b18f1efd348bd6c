#pragma once
// Grows the whole level set from its settings: four packs of 60, sizes rising across
// each pack, every outline different from all others (up to turning and mirroring), and
// each pack ordered from easy to hard by OrderingKey.

#include <functional>
#include <vector>

#include "common/level_file.h"
#include "tools/generator/generator_settings.h"
#include "tools/generator/level_candidate.h"

namespace tabby {

// Size of slot `index` (0-based) of `slots` between min and max cells, rising evenly.
int SlotCells(const PackGeneration& pack, int index, int slots);

// Easy-to-hard key inside a pack: branching difficulty, plus a quarter point per cell,
// minus one per doubling of the solution count (a level with many ways through is kinder).
double OrderingKey(const FastSolveReport& report);

// A generated level as a level file's data, numbered `number`.
LevelData ToLevelData(const GeneratedLevel& level, int number);

using GenerationProgress = std::function<void(int levelsDone, int levelsTotal)>;

// All 240 levels in level order, or an error naming the slot that found no shape.
Result<std::vector<LevelData>> GenerateLevelSet(const GeneratorSettings& settings, const GenerationProgress& progress);

// `count` candidate levels of one pack's kind, numbered 1..count, easy to hard.
Result<std::vector<LevelData>> GenerateCandidates(const GeneratorSettings& settings, const PackGeneration& pack,
                                                  int count, const GenerationProgress& progress);

}  // namespace tabby
