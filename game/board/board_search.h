#pragma once
// The search over every board a player can build: each snap point gets any
// panel entry, and an entry may stand on any number of snap points (the
// panel's entries are never used up), so n entries on k snap points make n^k
// fillings. The search follows the ball and gives a snap point a block only
// when the ball's way first depends on it, so a board of eight snap points
// is settled by a few hundred follows instead of millions. Interchangeable
// entries (same kind, heading and shape) are tried once and weighed by how
// many there are.
//
// Each leaf stands for `count` whole fillings: the placements it fixed, with
// every way of filling the snap points the ball never depended on. The
// leaves' counts add up to `fillings` exactly.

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
    std::uint64_t fillings = 0;  // every way of filling the snap points: n^k
    std::uint64_t won = 0;
    std::uint64_t unknown = 0;  // fillings whose end the model cannot tell
};

SearchResult Search(const Board& board);

// Ways to give each of `k` snap points one of `n` entries: n^k (0 when there
// are snap points but no entries).
std::uint64_t Fillings(std::size_t n, std::size_t k);

// `assignment` with its undecided snap points filled by the first panel
// entry: one whole filling the leaf stands for.
std::vector<int> Complete(const Board& board, const std::vector<int>& assignment);

// The whole fillings that complete `assignment`, in order, at most `limit`.
std::vector<std::vector<int>> Completions(const Board& board, const std::vector<int>& assignment,
                                          std::size_t limit = SIZE_MAX);

// The number of panel entries interchangeable with `entry` (itself included).
std::uint64_t Alike(const Board& board, int entry);

}  // namespace Puzzle
