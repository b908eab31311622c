#pragma once
// The designer's report: one HTML page with the solver's table, the
// difficulty curve as a chart (each location in its own colour, a broken
// rule in red), and per level a picture of the level's own board drawn by the
// game's real renderer beside its figures and whatever it breaks.
//
// The pictures are taken by running the game (`gameExe`) once per level with
// --screenshot on the replay code of the level's own board, headless through
// SDL's offscreen video driver, a few side by side; they are written to the
// folder "<report name>-pictures" beside the page, which names them by
// relative path. A level without a winning board of its own, or whose picture
// could not be taken, shows a note instead.

#include <string>
#include <vector>

#include "app/solve/level_proof.h"

namespace solve {

// Writes the report; returns false (with `error` set) when the page cannot be written.
bool WriteReport(const std::string& file, const std::vector<LevelProof>& proofs,
                 const std::vector<std::string>& curveBroken, const std::string& gameExe, int jobs,
                 std::string& error);

}  // namespace solve
