#pragma once
// The rule that pairs a level's buildable blocks with their cells, which the
// game's level preparation, the board reader and the level tools all follow:
// the blocks go to the build panel in the order of their PreferredPosition
// (ties keep the order they were given in), and each block that stands on a
// ground cell outside the reserve area puts a snap point on that cell. Snap
// points are numbered in panel order. A block on a reserve cell, or on no cell
// at all, is offered by the panel without one.
//
// Plain C++: the callers find the cells (the game by its ray down onto the
// ground, the reader by the 5-unit grid) and pass what they found.

#include <cstddef>
#include <optional>
#include <vector>

namespace Puzzle {

// Cells whose centre lies below this z (strictly) form the reserve area. A
// cell at exactly this z still gets a snap point.
inline constexpr float kReserveAreaZ = -10.0f;

// True when a cell whose centre stands at `cellZ` belongs to the reserve area.
constexpr bool InReserveArea(float cellZ) { return cellZ < kReserveAreaZ; }

// One buildable block as the caller found it.
struct UnpairedBlock {
    int preferredPosition = 0;
    // The z of the centre of the cell the block stands on; nothing when it
    // stands on no cell.
    std::optional<float> cellZ;
};

// One panel entry: which block it is and the snap point it made.
struct PairedBlock {
    std::size_t block = 0;  // an index into the blocks given
    int snapPoint = -1;     // its snap point's number, or -1 for none
};

// The blocks in panel order, each with its snap point.
std::vector<PairedBlock> PairBlocksWithCells(const std::vector<UnpairedBlock>& blocks);

}  // namespace Puzzle
