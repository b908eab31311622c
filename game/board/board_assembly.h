#pragma once
// Puts a level's board together from the blocks the level holds, by the rule
// that pairs blocks with cells (block_pairing.h), and checks it. The board
// reader finishes a level file's board here, and the game the board of the
// level it has loaded, so the two cannot drift apart.

#include <string>
#include <vector>

#include "game/board/board.h"

namespace Puzzle {

// One block of the level, in scene order.
struct PlacedBlock {
    Block block;
    // The cell the block stands on. For a buildable block, `onCell` says
    // whether it stands on a ground cell at all (the cell is then the ground
    // cell found under it; otherwise the grid cell of its position, for messages).
    Cell cell;
    bool onCell = true;
    float z = 0.0f;  // the block's own z (a block on no cell is in the reserve area below kReserveAreaZ)
    bool buildable = false;
    int preferredPosition = 0;
};

// Fills `board`'s fixed blocks, panel, preferred cells and snap points from
// `blocks`; `board` already holds its cells and its ball. Appends the board
// faults (see level_reader.h) to `faults`.
void AssembleBoard(Board& board, const std::vector<PlacedBlock>& blocks, std::vector<std::string>& faults);

}  // namespace Puzzle
