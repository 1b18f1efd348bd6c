/*
 * Stateless arithmetic on level numbers and solved counts. Packs count from 1 but SolvedCounts is
 * indexed from 0, hence the shifts by one.
 */
#include "flow/level_rules.h"

namespace tabby {

int PlayNowLevel(const SolvedCounts& counts) {
    for (int pack = 1; pack <= kPackCount; ++pack) {
        int solved = counts[static_cast<std::size_t>(pack - 1)];
        if (solved < kLevelsPerPack) return LevelNumber(pack, 1 + solved);
    }
    return kLevelCount;
}

std::optional<std::string> LevelTitle(int level) {
    if (level > kLevelCount) return std::nullopt;
    int pack = level <= kLevelsPerPack ? 1 : PackOfLevel(level);
    // Level 67 is in pack 2, so its number there is 67 - 60 * 1 = 7.
    return std::string(PackName(pack)) + " " + std::to_string(level - kLevelsPerPack * (pack - 1));
}

std::string LevelLabel(int numberInPack) {
    std::string label = numberInPack < 10 ? "0" : "";
    label += std::to_string(numberInPack);
    return label;
}

FinishedByWin FinishOfWin(const SolvedCounts& before, const SolvedCounts& after) {
    int finished = 0;
    bool allFinished = true;
    for (std::size_t k = 0; k < before.size(); ++k) {
        // Only crossing the limit counts: replaying a level of a finished pack has the full count
        // in `before` too, and finishes nothing.
        if (before[k] < kLevelsPerPack && after[k] >= kLevelsPerPack) finished = static_cast<int>(k) + 1;
        allFinished = allFinished && after[k] >= kLevelsPerPack;
    }
    if (finished == 0) return {};
    return {allFinished ? WinFinish::Game : WinFinish::Pack, finished};
}

std::optional<int> ProgressPage(int solvedCount) {
    if (solvedCount > kLevelsPerPack) return std::nullopt;
    // With 19 solved the next level is 20, the last on page 0; with 20 it is 21, the first on page
    // 1.
    if (solvedCount < 20) return 0;
    if (solvedCount < 40) return 1;
    return 2;
}

}  // namespace tabby
