/*
 * Turns child positions into a bit board, then walks it depth-first from child 0 and counts the
 * paths that cover all of it. BuildBoard refuses bad input before any bit is shifted, so the
 * search can index its fixed arrays by bit without further checks. Visit takes one step per call
 * and asks Viable about each free neighbour before it goes deeper. The current path and its counts
 * of surviving moves sit in arrays indexed by depth, which RecordFirst reads when the first path
 * is complete; Summarise rates the level once the walk has ended.
 */
#include "tools/solver/fast_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/solver/board_bits.h"

namespace tabby {

namespace {

using board_bits::CellSet;

// Bit 0 is a real cell, so "none" has to be a negative value.
constexpr int kNoCell = -1;

struct Board {
    CellSet cells = 0;
    int startBit = 0;
    std::array<int, kBoardCells> childOfBit{};
    // Neighbour bits of each bit, in increasing child index, kNoCell after the last.
    std::array<std::array<int, 4>, kBoardCells> moves{};
};

Result<Board> BuildBoard(const std::vector<GridPosition>& positions) {
    if (positions.empty()) return Error{"the level has no cells"};
    if (positions.size() > static_cast<size_t>(kBoardCells)) return Error{"the level has more cells than the board"};
    Board board;
    board.childOfBit.fill(kNoCell);
    for (size_t child = 0; child < positions.size(); ++child) {
        const GridPosition position = positions[child];
        if (!IsOnBoard(position)) return Error{"cell " + std::to_string(child) + " lies off the board"};
        const int bit = board_bits::BitOf(position);
        if (board.childOfBit[static_cast<size_t>(bit)] != kNoCell) {
            return Error{"cells " + std::to_string(board.childOfBit[static_cast<size_t>(bit)]) + " and " +
                         std::to_string(child) + " share a position"};
        }
        board.childOfBit[static_cast<size_t>(bit)] = static_cast<int>(child);
        board.cells |= board_bits::Single(bit);
    }
    board.startBit = board_bits::BitOf(positions.front());
    // A second pass, because the neighbour test needs the full cell set and the sort needs every
    // child index.
    for (const GridPosition& position : positions) {
        const int bit = board_bits::BitOf(position);
        std::vector<int> around;
        for (int direction = Direction::kLeft; direction <= Direction::kDown; ++direction) {
            const GridPosition next = StepToward(position, direction);
            if (IsOnBoard(next) && (board.cells & board_bits::Single(board_bits::BitOf(next))) != 0) {
                around.push_back(board_bits::BitOf(next));
            }
        }
        std::sort(around.begin(), around.end(), [&](int a, int b) {
            return board.childOfBit[static_cast<size_t>(a)] < board.childOfBit[static_cast<size_t>(b)];
        });
        auto& slots = board.moves[static_cast<size_t>(bit)];
        // The array starts as zeros, and 0 is a valid bit, so unused slots must be marked or they
        // would lead to the corner cell.
        slots.fill(kNoCell);
        std::copy(around.begin(), around.end(), slots.begin());
    }
    return board;
}

class Search {
public:
    // Keeps references only, so the board and the options must outlive the search.
    Search(const Board& board, const FastSolveOptions& options) : board_(board), options_(options) {}

    FastSolveReport Run() {
        report_.cells = board_bits::CountCells(board_.cells);
        Visit(board_.startBit, board_.cells & ~board_bits::Single(board_.startBit), 0);
        report_.limitReached = report_.solutions >= options_.solutionLimit;
        Summarise();
        return report_;
    }

private:
    bool Stopped() const { return report_.solutions >= options_.solutionLimit || report_.budgetExhausted; }

    // Can the free cells still be walked from `head`? Necessary conditions only.
    bool Viable(int head, CellSet free) const {
        if (free == 0) return true;
        const CellSet headCell = board_bits::Single(head);
        const bool headEven = (headCell & kEven) != 0;
        const int even = board_bits::CountCells(free & kEven);
        const int odd = board_bits::CountCells(free) - even;
        const int nextColour = headEven ? odd : even;
        const int sameColour = headEven ? even : odd;
        // The walk leaves the head for the other colour: from an even head, five free cells must
        // be three odd and two even, and four must be two of each.
        if (nextColour != sameColour && nextColour != sameColour + 1) return false;
        const CellSet open = free | headCell;
        // The head counts as a neighbour here, since the walk can enter a cell from it.
        if (board_bits::CountCells(free & ~board_bits::WithTwoNeighboursIn(open)) > 1) return false;
        return board_bits::ConnectedPart(headCell, open) == open;
    }

    void Visit(int head, CellSet free, int depth) {
        ++report_.nodes;
        // The budget only raises a flag: this node is still finished and may count a solution, but
        // no further move is taken.
        if (options_.nodeBudget > 0 && report_.nodes >= options_.nodeBudget) report_.budgetExhausted = true;
        path_[static_cast<size_t>(depth)] = head;
        if (free == 0) {
            // Later branches overwrite path_, so the first solution is copied out at once.
            if (report_.solutions++ == 0) RecordFirst(depth);
            return;
        }
        std::array<int, 4> viable{};
        int count = 0;
        for (int next : board_.moves[static_cast<size_t>(head)]) {
            if (next == kNoCell) break;
            const CellSet nextCell = board_bits::Single(next);
            if ((free & nextCell) != 0 && Viable(next, free & ~nextCell)) viable[static_cast<size_t>(count++)] = next;
        }
        // All moves are tested before the first is taken, so the count is complete when a solution
        // further down reads it.
        live_[static_cast<size_t>(depth)] = count;
        for (int i = 0; i < count && !Stopped(); ++i) {
            const int next = viable[static_cast<size_t>(i)];
            Visit(next, free & ~board_bits::Single(next), depth + 1);
        }
    }

    void RecordFirst(int lastDepth) {
        for (int depth = 0; depth <= lastDepth; ++depth) {
            report_.firstSolution.push_back(board_.childOfBit[static_cast<size_t>(path_[static_cast<size_t>(depth)])]);
            // Visit returns before it sets live_ for the last cell, so that entry must not be
            // counted.
            if (depth == lastDepth) break;
            const int live = live_[static_cast<size_t>(depth)];
            if (live == 1) ++report_.forcedMoves;
            if (live >= 2) ++report_.choicePoints;
        }
    }

    void Summarise() {
        const int steps = report_.cells - 1;
        if (report_.firstSolution.empty()) return;
        report_.forcedRatio = steps == 0 ? 1.0 : static_cast<double>(report_.forcedMoves) / steps;
        // With 40 cells, 160 nodes and 3 choice points, log2(160 / 40) adds 2 and the difficulty
        // is 5.
        const double spread = std::log2(static_cast<double>(report_.nodes) / report_.cells);
        report_.difficulty = report_.choicePoints + std::max(0.0, spread);
    }

    static inline const CellSet kEven = board_bits::EvenColour();

    const Board& board_;
    const FastSolveOptions& options_;
    FastSolveReport report_;
    std::array<int, kBoardCells> path_{};
    std::array<int, kBoardCells> live_{};
};

}  // namespace

Result<FastSolveReport> FastSolve(const std::vector<GridPosition>& cells, const FastSolveOptions& options) {
    auto board = BuildBoard(cells);
    if (!board) return Error{board.error()};
    return Search(board.value(), options).Run();
}

}  // namespace tabby
