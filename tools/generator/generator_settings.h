#pragma once
// What the level set is grown from: one seed and, for each pack, the size range and how
// hard to look. Kept in a committed JSON file so the set can be made again exactly.

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace tabby {

struct PackGeneration {
    int minCells = 4;        // size of the pack's first slot
    int maxCells = 20;       // size of its last slot; slots in between rise evenly
    int maxSolutions = 1;
    int shapesPerLevel = 50;
    int growPerMille = 1000;
    int extraStarts = 0;
    int minHoles = 0;
};

struct GeneratorSettings {
    std::uint64_t seed = 1;
    std::int64_t solutionLimit = 1000;  // counting limit for the difficulty measure
    std::int64_t nodeBudget = 500000;   // per count while choosing shapes
    std::vector<PackGeneration> packs;  // exactly four
};

// Parses the settings text; the error names the faulty field.
Result<GeneratorSettings> ParseGeneratorSettings(const std::string& text);

}  // namespace tabby
