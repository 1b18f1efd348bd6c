#pragma once
// The rules of the level lists and the play screen that depend on numbers only: which level
// play-now picks, titles, labels, list pages, lock markers and camera sizes.

#include <array>
#include <optional>
#include <string>

#include "common/level_numbering.h"

namespace tabby {

using SolvedCounts = std::array<int, kPackCount>;

// The first unsolved level of the first pack not yet finished; 240 once all are.
int PlayNowLevel(const SolvedCounts& counts);

// "Exercise 7" ... "Master 60"; nothing for numbers above 240 (the title stays as it was).
std::optional<std::string> LevelTitle(int level);

// The label of the j-th button of a list: 01 .. 09, 10 .. 60.
std::string LevelLabel(int numberInPack);

// The page (0..2) of a list that holds the next level to play for a solved count; nothing
// for counts above 60, where the page stays as it is.
std::optional<int> ProgressPage(int solvedCount);

// List positions whose lock overlay shows a marker: levels 6, 14, 22, 30, 38, 46 and 54.
inline constexpr std::array<int, 7> kLockMarkerPositions{5, 13, 21, 29, 37, 45, 53};

// What a win finishes: nothing, its pack (the win that solves a pack's last level for the
// first time) or the whole game (the one that leaves no level of any pack unsolved).
enum class WinFinish { Nothing, Pack, Game };
struct FinishedByWin {
    WinFinish what = WinFinish::Nothing;
    int pack = 0;  // 1..4: the pack the win finished (also when it finished the game)
};
// `before` and `after`: the solved counts of the four packs around the win.
FinishedByWin FinishOfWin(const SolvedCounts& before, const SolvedCounts& after);

// Camera sizes: the last two packs use bigger boards.
inline constexpr float kMenuCameraSize = 6.0f;
inline constexpr float kLargeBoardCameraSize = 6.8f;
inline constexpr int kFirstLargeBoardLevel = 121;
constexpr float CameraSizeForLevel(int level) {
    return level >= kFirstLargeBoardLevel ? kLargeBoardCameraSize : kMenuCameraSize;
}

}  // namespace tabby
