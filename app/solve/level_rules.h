#pragma once
// The rules of a good level, judged on a level's proof (every board a player
// can build, searched in the board model and settled in the physics where the
// model cannot tell), and the difficulty figure that orders the catalogue.
//
// Per level (each broken rule names the level and a board that breaks it):
//   * no shortcut: no winning board on which the ball meets fewer blocks than
//     on the level's own board;
//   * naive play loses (from level 6 on; the first five teach): the panel's
//     entries in panel order onto the snap points in reading order (far row
//     first, then near row first), the same nearest the ball first, and every
//     snap point given the same entry: none of these boards wins;
//   * a bounded winning share of all fillings: at most 50% on levels 1-5,
//     20% on 6-15, 5% on 16-40 and 2% beyond;
//   * one essential solution: every winning board gives the blocks the ball
//     meets the same entries, up to swapping interchangeable ones (the cells
//     the ball never meets are free), unless the level's source says
//     "ways several".
//
// The difficulty figure of a level:
//     difficulty = met + log2(fillings / winning)
// where `met` is the number of blocks the ball meets on the level's own
// board (the gates included) and log2(fillings / winning) the bits of
// guessing a player needs to hit a winning board at random. Over the
// catalogue the figure rises: a level may fall below the level before it by
// at most kDifficultyDip, and each location's last level is among its three
// hardest.

#include <string>
#include <vector>

#include "app/solve/level_proof.h"

namespace solve {

constexpr double kDifficultyDip = 2.0;

// The largest winning share (0..1) allowed for the level at 1-based `number`.
double MaxWinningShare(int number);

// The boards naive play builds on `board`, each with what it is.
struct NaiveBoard {
    std::string what;
    std::vector<int> filling;
};
std::vector<NaiveBoard> NaiveBoards(const Puzzle::Board& board);

// Blocks the ball meets on the level's own board (the gates included).
int DesignedMet(const LevelProof& proof);
// The number of essential solutions (see above).
int EssentialSolutions(const LevelProof& proof);
// The difficulty figure; 0 for a level that cannot be won.
double Difficulty(const LevelProof& proof);

// What the level's source says of it: "ways several" allows several essential solutions.
struct SourceMarks {
    bool severalWays = false;
};
SourceMarks ReadSourceMarks(const std::filesystem::path& projectRoot, const std::string& levelName);

// The per-level rules broken by `proof` (level number from its catalogue entry).
std::vector<std::string> BrokenRules(const LevelProof& proof, const SourceMarks& marks);
// The catalogue's rules over the levels in play order (0-based indices into proofs).
std::vector<std::string> BrokenCurveRules(const std::vector<LevelProof>& proofs);

}  // namespace solve
