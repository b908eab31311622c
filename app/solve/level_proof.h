#pragma once
// The proof of one level: read and check it, search every assignment in the
// board model, and play in the physics every solution the model finds, a
// sample of losing placements and every placement the model cannot follow.
//
// A level passes when it has no faults, can be won, its own placement wins,
// the model and the physics agree on every play (same end, same end cell,
// same exits for a hole or the gates), and it keeps the level rules
// (level_rules.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/solve/catalogue.h"
#include "app/solve/physics_play.h"
#include "game/board/board_search.h"
#include "game/board/level_reader.h"

namespace solve {

struct ProofOptions {
    std::vector<float> powers{0.0f, 0.5f, 1.0f};  // every solution is played at each
    float losingPower = 0.5f;
    int losingSample = 6;       // losing placements played per level
    int maxUnknownPlays = 200;  // placements the model cannot follow, played per level at most
};

// One play the proof asks of the physics, and what the model expects of it.
struct ProofPlay {
    PhysicsPlaySetup setup;
    Puzzle::Outcome expected;  // End::Unknown: the physics alone decides
};

struct LevelProof {
    CatalogueLevel level;
    Puzzle::LevelReading reading;
    Puzzle::SearchResult search;
    bool designedWins = false;        // in the model, or in the physics at every power where the model cannot tell
    std::vector<int> designed;
    Puzzle::Outcome designedInModel;
    float unknownPower = 0.5f;        // the power that settles a filling the model cannot follow
    std::vector<ProofPlay> plays;
    std::vector<PhysicsResult> results;
    // Filled by Judge:
    std::uint64_t unknownWon = 0;  // of the model's unknown fillings, how many the physics wins
    struct PhysicsWin {
        std::vector<int> filling;
        int blocksLeft = 0;
    };
    std::vector<PhysicsWin> physicsWins;  // those fillings, with the blocks the ball left
    float minWinningPower = 1, maxWinningPower = 0;
    std::vector<int> solution;     // a winning assignment (the designed one when it wins)
    float solutionPower = 0.5f;
    std::vector<std::string> failures;

    std::uint64_t Won() const { return search.won + unknownWon; }
    bool Passed() const { return failures.empty(); }
};

// Reads, checks and searches the level and lists the plays it needs.
LevelProof PrepareProof(const std::filesystem::path& projectRoot, const CatalogueLevel& level,
                        const ProofOptions& options);
// The same over a level already read (`reading.board` named as `level`).
LevelProof ProveInModel(const CatalogueLevel& level, Puzzle::LevelReading reading, const ProofOptions& options);
// Compares the plays' results (in plays order) with the model and fills the verdict.
void Judge(LevelProof& proof, const std::vector<PhysicsResult>& results);

// The model's expectation against a physics result; empty when they agree.
std::string Disagreement(const Puzzle::Outcome& expected, const PhysicsResult& result);

}  // namespace solve
