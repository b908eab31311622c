#include "app/solve/level_proof.h"

#include "app/solve/level_rules.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

namespace solve {

namespace {

using Puzzle::End;

PhysicsEnd Expected(End end) {
    switch (end) {
        case End::Won: return PhysicsEnd::Won;
        case End::LostInHole: return PhysicsEnd::LostInHole;
        case End::LostAtLimit: return PhysicsEnd::LostAtLimit;
        case End::RollsAway: return PhysicsEnd::LostOffBoard;
        case End::Unknown: break;
    }
    return PhysicsEnd::Failed;
}

std::string Text(const std::vector<int>& assignment) {
    std::string text = "[";
    for (std::size_t i = 0; i < assignment.size(); ++i) text += (i ? " " : "") + std::to_string(assignment[i]);
    return text + "]";
}

std::string PowerText(float power) {
    std::ostringstream text;
    text << power;
    return text.str();
}

}  // namespace

std::string Disagreement(const Puzzle::Outcome& expected, const PhysicsResult& result) {
    const PhysicsEnd want = Expected(expected.end);
    std::string model = Puzzle::ToText(expected.end);
    if (expected.endCell) model += " at " + Puzzle::ToText(*expected.endCell);
    if (result.end != want) return "the model says " + model + ", the physics " + ToText(result.end);
    if (want == PhysicsEnd::Won || want == PhysicsEnd::LostInHole) {
        const Puzzle::Cell cell{result.endCellX, result.endCellZ};
        if (!result.hasEndCell || !expected.endCell || cell != *expected.endCell)
            return "the model says " + model + ", the physics ends at " +
                   (result.hasEndCell ? Puzzle::ToText(cell) : std::string("no block"));
        if (result.blocksLeft != expected.exits)
            return "the model counts " + std::to_string(expected.exits) + " block exits, the physics " +
                   std::to_string(result.blocksLeft);
    }
    return "";
}

LevelProof PrepareProof(const std::filesystem::path& projectRoot, const CatalogueLevel& level,
                        const ProofOptions& options) {
    return ProveInModel(level, Puzzle::ReadLevel(projectRoot, level.scene, level.exitLimit, level.name), options);
}

LevelProof ProveInModel(const CatalogueLevel& level, Puzzle::LevelReading reading, const ProofOptions& options) {
    LevelProof proof;
    proof.level = level;
    proof.unknownPower = options.losingPower;
    proof.reading = std::move(reading);
    const Puzzle::Board& board = proof.reading.board;
    for (const std::string& fault : proof.reading.faults) proof.failures.push_back(fault);
    for (const std::string& fault : proof.reading.fileFaults) proof.failures.push_back(fault);
    for (const std::string& problem : proof.reading.unreadable) proof.failures.push_back(problem);
    if (!proof.failures.empty()) return proof;

    proof.search = Puzzle::Search(board);
    proof.designed = board.DesignedAssignment();
    const Puzzle::Outcome designed = Puzzle::Follow(board, proof.designed);
    proof.designedInModel = designed;
    proof.designedWins = designed.end == End::Won;

    std::set<std::pair<std::vector<int>, float>> planned;
    auto plan = [&](const std::vector<int>& assignment, float power, const Puzzle::Outcome& expected) {
        if (!planned.emplace(assignment, power).second) return;
        ProofPlay play;
        play.setup.levelScene = level.scene;
        play.setup.locationScene = level.location;
        play.setup.exitLimit = level.exitLimit;
        play.setup.levelNumber = level.number > 0 ? level.number : 2;
        play.setup.assignment = assignment;
        play.setup.power = power;
        play.expected = expected;
        proof.plays.push_back(std::move(play));
    };

    for (float power : options.powers) plan(proof.designed, power, designed);
    std::vector<const Puzzle::SearchLeaf*> losing;
    int unknownPlays = 0;
    for (const Puzzle::SearchLeaf& leaf : proof.search.leaves) {
        if (leaf.outcome.end == End::Won) {
            for (float power : options.powers) plan(Puzzle::Complete(board, leaf.assignment), power, leaf.outcome);
        } else if (leaf.outcome.end == End::Unknown) {
            // The ball's way past the point the model lost it may depend on any
            // snap point still open, so every completion is played.
            const std::size_t room = static_cast<std::size_t>(std::max(0, options.maxUnknownPlays - unknownPlays)) + 1;
            for (const std::vector<int>& whole : Puzzle::Completions(board, leaf.assignment, room)) {
                if (++unknownPlays > options.maxUnknownPlays) break;
                plan(whole, options.losingPower, leaf.outcome);
            }
        } else {
            losing.push_back(&leaf);
        }
    }
    // Naive boards the model cannot follow are settled in the physics too.
    for (const NaiveBoard& naive : NaiveBoards(board)) {
        const Puzzle::Outcome out = Puzzle::Follow(board, naive.filling);
        if (out.end == End::Unknown) plan(naive.filling, options.losingPower, out);
    }
    if (unknownPlays > options.maxUnknownPlays)
        proof.failures.push_back("more than " + std::to_string(options.maxUnknownPlays) +
                                 " placements the model cannot follow; the physics cannot settle them all");
    // Losing placements spread over the search's order.
    const std::size_t sample = std::min(losing.size(), static_cast<std::size_t>(std::max(0, options.losingSample)));
    for (std::size_t i = 0; i < sample; ++i) {
        const Puzzle::SearchLeaf& leaf = *losing[i * losing.size() / sample];
        plan(Puzzle::Complete(board, leaf.assignment), options.losingPower, leaf.outcome);
    }
    return proof;
}

void Judge(LevelProof& proof, const std::vector<PhysicsResult>& results) {
    proof.results = results;
    if (proof.plays.empty()) return;
    const Puzzle::Board& board = proof.reading.board;
    bool designedWonEverywhere = true;
    bool designedWonAtHalf = false;
    float firstDesignedPower = -1;
    // Each filling the model cannot follow counts once, by its play at the unknown power.
    std::set<std::vector<int>> unknownCounted;
    for (std::size_t i = 0; i < proof.plays.size() && i < results.size(); ++i) {
        const ProofPlay& play = proof.plays[i];
        const PhysicsResult& result = results[i];
        const std::string where = Text(play.setup.assignment) + " at power " + PowerText(play.setup.power);
        if (result.end == PhysicsEnd::Failed) {
            proof.failures.push_back("the play of " + where + " failed: " + result.error);
            continue;
        }
        const bool isDesigned = play.setup.assignment == proof.designed;
        if (isDesigned) {
            if (result.end != PhysicsEnd::Won) designedWonEverywhere = false;
            else {
                if (firstDesignedPower < 0) firstDesignedPower = play.setup.power;
                if (play.setup.power == 0.5f) designedWonAtHalf = true;
            }
        }
        if (result.end == PhysicsEnd::NeverEnded)
            proof.failures.push_back("the play of " + where + " never ends");
        // A ball off the centre line (a board the model cannot follow) may slip
        // between the gutter holes: the game ends that play as lost, which is
        // what it is. Where the model can follow the ball, its word stands.
        if (result.end == PhysicsEnd::LostOffBoard && play.expected.end != End::Unknown)
            proof.failures.push_back("in the play of " + where +
                                     " the ball rolls away for good (the game ends it as lost off the board)");
        if (play.expected.end == End::Unknown) {
            if (play.setup.power == proof.unknownPower && unknownCounted.insert(play.setup.assignment).second &&
                result.end == PhysicsEnd::Won) {
                // A completion of an unknown leaf stands for the leaf's alike blocks too.
                std::uint64_t weight = 1;
                for (const Puzzle::SearchLeaf& leaf : proof.search.leaves) {
                    if (leaf.outcome.end != End::Unknown) continue;
                    bool completes = true;
                    std::size_t open = 0;
                    for (std::size_t s = 0; s < leaf.assignment.size(); ++s) {
                        if (leaf.assignment[s] < 0) ++open;
                        else if (leaf.assignment[s] != play.setup.assignment[s]) completes = false;
                    }
                    if (!completes) continue;
                    weight = leaf.count / std::max<std::uint64_t>(1, Puzzle::Fillings(board.panel.size(), open));
                    break;
                }
                proof.unknownWon += weight;
                proof.physicsWins.push_back({play.setup.assignment, result.blocksLeft});
            }
            continue;
        }
        if (std::string d = Disagreement(play.expected, result); !d.empty())
            proof.failures.push_back("model and physics disagree on " + where + ": " + d + " (the ball left blocks at " +
                                     result.path + ")");
        if (play.expected.end == End::Won && result.end == PhysicsEnd::Won) {
            proof.minWinningPower = std::min(proof.minWinningPower, play.setup.power);
            proof.maxWinningPower = std::max(proof.maxWinningPower, play.setup.power);
        }
    }
    if (proof.designedInModel.end == End::Unknown) proof.designedWins = firstDesignedPower >= 0 && designedWonEverywhere;
    if (proof.Won() > proof.search.fillings)
        proof.failures.push_back("the count of winning boards (" + std::to_string(proof.Won()) +
                                 ") exceeds the fillings (" + std::to_string(proof.search.fillings) +
                                 "): the search miscounts");
    std::uint64_t rollsAway = 0;
    for (const Puzzle::SearchLeaf& leaf : proof.search.leaves)
        if (leaf.outcome.end == End::RollsAway) rollsAway += leaf.count;
    if (rollsAway)
        proof.failures.push_back(std::to_string(rollsAway) +
                                 " boards send the ball off the board for good in the model: their plays never end");
    if (proof.Won() == 0) proof.failures.push_back("the level cannot be won");
    if (!proof.designedWins || !designedWonEverywhere)
        proof.failures.push_back("the level's own placement " + Text(proof.designed) + " does not win");
    if (firstDesignedPower >= 0) {
        proof.solution = proof.designed;
        proof.solutionPower = designedWonAtHalf ? 0.5f : firstDesignedPower;
    }
}

}  // namespace solve
