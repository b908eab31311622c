#pragma once
// The search over every assignment of the panel's blocks to the snap points.
// It follows the ball and gives a snap point a block only when the ball's way
// first depends on it, so a board of eight snap points is settled by a few
// hundred follows instead of millions. Interchangeable blocks (same kind and
// heading) are tried once.
//
// Each leaf stands for `count` whole assignments: the placements it fixed,
// with every way of filling the snap points the ball never depended on.

#include <cstdint>
#include <vector>

#include "game/board/board.h"
#include "game/board/board_model.h"

namespace Puzzle {

struct SearchLeaf {
    // Panel entry per snap point; -1 where the ball's way does not depend on it.
    std::vector<int> assignment;
    Outcome outcome;
    std::uint64_t count = 0;
};

struct SearchResult {
    std::vector<SearchLeaf> leaves;
    std::uint64_t assignments = 0;  // every way of filling the snap points
    std::uint64_t won = 0;
    std::uint64_t unknown = 0;  // assignments whose end the model cannot tell
};

SearchResult Search(const Board& board);

// Ordered ways to pick `k` of `n` distinct entries: n! / (n - k)!.
std::uint64_t Arrangements(std::size_t n, std::size_t k);

// `leaf` with its undecided snap points filled by the unused panel entries in
// panel order: one whole assignment the leaf stands for.
std::vector<int> Complete(const Board& board, const std::vector<int>& assignment);

// Every whole assignment that completes `assignment`.
std::vector<std::vector<int>> Completions(const Board& board, const std::vector<int>& assignment);

}  // namespace Puzzle
