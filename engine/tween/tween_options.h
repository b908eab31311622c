#pragma once
// Options shared by every kind of tween.

namespace engine {

// How a tween with several loops goes on after each loop.
enum class LoopType {
    Restart,  // every loop plays from the start values again
    Yoyo,     // loops alternate: forward, then back to the start values, and so on
};

// Which of the engine's passes advances a tween.
enum class UpdateKind {
    Frame,  // once per frame, after Update and the task continuations, by the frame's scaled time step
    Fixed,  // once per physics step, after FixedUpdate, by the fixed step length
};

// The member's name ("Restart", "Yoyo").
const char* ToString(LoopType type);
// The member's name ("Frame", "Fixed").
const char* ToString(UpdateKind kind);

}  // namespace engine
