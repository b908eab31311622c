#pragma once
// ReplayPlayer: plays a replay code back. In Building it builds the code's
// board straight through the Builder; in PowerSelect it lets go of the power
// slider at the code's power; in Game it follows the ball; at Finish it logs
//   "Replay of level <n>: won|lost; ball path <8 hex digits> over <k> steps."
// The path figure sums up the ball's position at every physics step of the
// roll in which it moved (steps are fixed, frames are not), so two runs of one
// code that print the same line rolled the same way, in a window or headless.
//
// A code made on another level is refused: an error is logged and the
// replay ends. Call Update() once after every frame.

#include <cstdint>
#include <string>

#include "engine/core/ref.h"

#include "game/flow/replay_code.h"

class BallPathProbe;

class ReplayPlayer {
public:
    ReplayPlayer(ReplayCode code, std::string text) : code_(std::move(code)), text_(std::move(text)) {}

    void Update();

    // True once the play reached Finish or the code was refused.
    bool Done() const noexcept { return done_; }
    bool Refused() const noexcept { return refused_; }
    bool Won() const noexcept { return won_; }
    std::uint32_t PathHash() const noexcept { return hash_; }

private:
    ReplayCode code_;
    std::string text_;
    bool built_ = false;
    bool launched_ = false;
    bool done_ = false;
    bool refused_ = false;
    bool won_ = false;
    std::uint32_t hash_ = 0;
    engine::Ref<BallPathProbe> probe_;
};
