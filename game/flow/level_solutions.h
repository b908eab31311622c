#pragma once
// The winning boards of the level being played, for hints: the solver's
// search over the board model of the level as loaded (LevelPreparer's
// LoadedLevel), each winning way to fill the snap points as a Solution in the
// game's snap point and panel order. Worked out once per level and run.
// A level the model cannot follow gets its designed board instead (the level
// scenes place every block on a winning cell).

#include <vector>

#include "game/flow/board_layout.h"
#include "game/flow/hint_planner.h"

std::vector<Solution> LevelSolutions(const BoardLayout& layout);
