#pragma once
// LoseReason: why a play was lost, as the result screen and the log tell it.
// The text form of each member is its name (ToString).

#include <string_view>

namespace UI {

enum class LoseReason {
    None,       // not lost, or lost for a reason nobody recorded
    Hole,       // the ball fell into a hole
    ExitLimit,  // the ball left as many blocks as the level allows
    LeftBoard,  // the ball rolled off the board's area
    Stalled,    // the ball moved on without meeting a block for longer than any board needs
};

// The member's name ("Hole", "ExitLimit", ...); "None" for a value out of range.
std::string_view ToString(LoseReason reason) noexcept;

}  // namespace UI
