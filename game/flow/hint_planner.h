#pragma once
// Hints: which block the next hint shows, and where. A solution names the
// panel entry for every snap point (solution[i] is snap point i's entry).
// The hint follows the solution that agrees with the board on the most snap
// points (the first such on a tie), so hints build on what the player has
// right: it names that solution's first free snap point and its entry.

#include <optional>
#include <vector>

#include "game/flow/board_layout.h"

using Solution = std::vector<int>;

// The next hint for `board` (the placements now built) among `solutions` of a
// level with `snapPoints` snap points; empty when no solution fits the level
// or no snap point is free.
std::optional<Placement> NextHint(const std::vector<Solution>& solutions, const std::vector<Placement>& board,
                                  int snapPoints);

// The level's designed board as a solution: each template's preferred snap
// point gets that template's entry. Empty when a snap point has no template
// that prefers it. Every shipped level wins with its designed board.
Solution DesignedSolution(const BoardLayout& layout);
