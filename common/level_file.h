#pragma once
// The level files under assets/levels/: one text file per level, 001.txt .. 240.txt,
// with the level number, a picture of the board, the cells in child order and the hint
// string. assets/levels/README.md describes the format for designers.

#include <string>
#include <string_view>
#include <vector>

#include "common/board_grid.h"
#include "common/result.h"

namespace tabby {

struct LevelData {
    int number = 0;                  // 1..240
    std::vector<GridPosition> cells; // child order; child 0 is the start cell
    std::string hint;                // hint string
};

// Reads the text of the file that should hold level `number`. Errors name the level and,
// for a malformed line, its line number. Cells are checked by FindLevelFaults, not here.
Result<LevelData> ParseLevelText(std::string_view text, int number);

// The file text for a level; parsing it gives the level back.
std::string FormatLevelText(const LevelData& level);

// Every fault of a parsed level, each naming the level: no cells, too many, a cell off
// the board, two cells on one position, and the first fault of the hint string (a bad
// entry, a wrong length, not starting at child 0, an unknown or repeated cell, a step
// that is not to an orthogonal neighbour). Empty for a sound level.
std::vector<std::string> FindLevelFaults(const LevelData& level);

// "007.txt" for level 7.
std::string LevelFileName(int number);

// "<assets>/levels/007.txt" for level 7.
std::string LevelFilePath(const std::string& assetsDirectory, int number);

// Reads, parses and checks one level file.
Result<LevelData> LoadLevelFile(const std::string& assetsDirectory, int number);

struct LevelSetReport {
    std::vector<LevelData> levels;   // the sound levels, in level order
    std::vector<std::string> faults; // every fault of every level, each naming its level
};

// Reads and checks all 240 level files.
LevelSetReport ReadLevelSet(const std::string& assetsDirectory);

// All 240 levels, or an error naming the first faulty level and its fault.
Result<std::vector<LevelData>> LoadLevelSet(const std::string& assetsDirectory);

}  // namespace tabby
