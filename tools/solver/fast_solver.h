#pragma once
// Counts the one-stroke solutions of a level: paths from child 0 over orthogonal
// neighbours that visit every cell once. Depth-first over a 63-bit board with three
// cuts, each a necessary condition for the cells still free to be finished from the head:
//   colour   - steps alternate colours, so the free cells of each colour must match;
//   dead end - a free cell with fewer than two free-or-head neighbours can only be the
//              last cell, and there is only one last cell;
//   split    - the free cells and the head must be one connected piece.
// Moves are tried in increasing child index, so the first solution is the smallest one
// in child-index order, the same one a plain backtracking search prints first.
//
// Branching difficulty, reported for each level (see tools/solver/README.md):
//   choice points  - steps of the first solution where two or more moves survive the cuts:
//                    decisions that no quick local look settles;
//   forced moves   - steps where exactly one move survives;
//   difficulty     - choice points + log2(search nodes / cells): about one point per real
//                    decision, plus one for each doubling of the search beyond a straight walk.

#include <cstdint>
#include <vector>

#include "common/board_grid.h"
#include "common/result.h"

namespace tabby {

struct FastSolveOptions {
    std::int64_t solutionLimit = 1000;  // stop counting at this many solutions
    std::int64_t nodeBudget = 0;        // stop after this many search nodes; 0 = no budget
};

struct FastSolveReport {
    int cells = 0;
    std::int64_t solutions = 0;     // capped at the limit
    bool limitReached = false;      // solutions may be more than counted
    bool budgetExhausted = false;   // the search stopped before it was complete
    std::int64_t nodes = 0;         // search states entered, start state included
    std::vector<int> firstSolution; // child indexes, empty when none was found
    int choicePoints = 0;
    int forcedMoves = 0;
    double forcedRatio = 0;         // forced moves / steps of the first solution (1 for one cell)
    double difficulty = 0;
};

// Fails when the cells are empty, off the board or share a position.
Result<FastSolveReport> FastSolve(const std::vector<GridPosition>& cells, const FastSolveOptions& options = {});

}  // namespace tabby
