#pragma once
// The board model's rules for one play: where the ball goes on a board filled
// by an assignment, which block ends the play, and how many blocks it leaves.
//
// The rules, for a ball rolling along the centre line of a row or column:
//   * it rolls to the nearest block ahead (a tube covers every cell it spans);
//   * a turn sends it out of its own cell along the turn's forward;
//   * a reflector sends it straight back; a flat reflector turns it a quarter,
//     but leaves it off the centre line: a turn, hole or gates take it next as
//     they take any ball, while a reflector, a mirror or a tube next makes the
//     end Unknown;
//   * a tube entered at its mouth carries it to its end and lets it out there;
//     one entered at its end turns it back out of that end; one entered from
//     any other side lets it go off the centre line, which the model does not
//     follow (the end is Unknown);
//   * leaving a block counts one exit; once the exits reach the level's limit
//     the ball slows to a stop and the level is lost;
//   * a hole loses, the gates win; with nothing ahead the ball rolls away for good.
// A block that would stand over another one (a tube over a cell that holds a
// block) also makes the end Unknown: the physics decides such boards.

#include <optional>
#include <string>
#include <vector>

#include "game/board/board.h"

namespace Puzzle {

enum class End { Won, LostInHole, LostAtLimit, RollsAway, Unknown };
const char* ToText(End end);

struct Outcome {
    End end = End::Unknown;
    int exits = 0;
    std::optional<Cell> endCell;  // the hole or gates that ended the play
    std::string why;              // for Unknown: what the model cannot follow
    // Set when the ball's way depends on a snap point that has no block yet:
    // that snap point's index. `end` is meaningless then.
    int needsSnapPoint = -1;
    // The cells of the blocks the ball met, in order (the cell each stands
    // on; the block that ended the play last).
    std::vector<Cell> met;
};

// Follows the ball on `board` with entry `assignment[i]` on snap point i; an
// entry of -1 leaves that snap point undecided (the follow stops with
// needsSnapPoint when the ball's way depends on it). An entry may stand on
// any number of snap points: the panel's entries are never used up.
Outcome Follow(const Board& board, const std::vector<int>& assignment);

}  // namespace Puzzle
