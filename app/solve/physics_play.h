#pragma once
// PhysicsPlay: one whole play of one level through the real game, headless:
// the main, location and level scenes are loaded as a start-up loads them,
// the panel's blocks are dragged onto the snap points as a finger would, the
// power slider is let go at a chosen power, and the game runs at a fixed step
// until the result screen shows (or a time limit passes). The game's physics
// is the truth the board model is checked against.
//
// Each play builds and tears down its own engine, so plays never see each
// other. One play at a time per process (the engine is process-wide).

#include <string>
#include <vector>

namespace solve {

enum class PhysicsEnd {
    Won,           // the gates fired Win
    LostInHole,    // Lose, without the exit limit reached
    LostAtLimit,   // Lose after the ball reached the level's exit limit
    LostOffBoard,  // Lose because the ball left the board's area or met no block for too long
    NeverEnded,    // no result within the time limit
    Failed,        // the play could not be set up or driven (see PhysicsResult::error)
};
const char* ToText(PhysicsEnd end);

struct PhysicsPlaySetup {
    std::string levelScene;     // project path of the level scene
    std::string locationScene;  // project path of the location scene
    int exitLimit = 0;          // the catalogue entry's Height
    int levelNumber = 2;        // the stored level the play runs as (1 shows the tutorials)
    // assignment[i]: the panel entry built on snap point i (snap points in the game root's order).
    std::vector<int> assignment;
    float power = 0.5f;
    double maxSeconds = 60;     // game time after launch
};

struct PhysicsResult {
    PhysicsEnd end = PhysicsEnd::Failed;
    int blocksLeft = 0;          // block exits counted by the ball
    bool hasEndCell = false;     // the ball ended inside a hole or the gates
    int endCellX = 0, endCellZ = 0;  // that block's cell, in world units / 5
    std::string replayCode;      // after a win: the game's replay code of the play
    double seconds = 0;          // game time from the launch to the result (or to the time limit)
    std::string error;           // why a play failed; errors the game logged
    // Where the ball was each time it left a block: "x,z>heading" in world units.
    std::string path;
};

// Plays once. Never throws: failures come back as PhysicsEnd::Failed.
PhysicsResult PlayInPhysics(const PhysicsPlaySetup& setup);

}  // namespace solve
