#pragma once
// Runs physics plays side by side in worker processes (the engine is one per
// process), `jobs` at a time, and returns their results in the order given.
// With jobs <= 1, or where processes cannot be forked, plays run here one by one.

#include <vector>

#include "app/solve/physics_play.h"

namespace solve {

std::vector<PhysicsResult> RunPlays(const std::vector<PhysicsPlaySetup>& plays, int jobs);

// The number of plays the machine runs well side by side.
int DefaultJobs();

}  // namespace solve
