/*
 * Judges a level against the design rules and computes the difficulty figure the rules and the
 * report share. The functions only read the proof, and they need one that Judge has already
 * filled, because the physics wins, the solution and the winning count come from there.
 * BrokenRules looks at one level, asking the model first and the recorded physics plays where the
 * model cannot tell. BrokenCurveRules compares levels with each other and relies on their play
 * order. Both return messages for the designer, and an empty list means that no rule was found
 * broken.
 */
#include "app/solve/level_rules.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace solve {

namespace {

using Puzzle::Board;
using Puzzle::Cell;
using Puzzle::End;

// Writes entry indices in snap point order, such as "[1 -1 0]"; an empty filling gives "[]".
std::string Text(const std::vector<int>& filling) {
    std::string text = "[";
    for (std::size_t i = 0; i < filling.size(); ++i) text += (i ? " " : "") + std::to_string(filling[i]);
    return text + "]";
}

// A board as a designer reads it: the entry's block on each snap point.
std::string BoardText(const Board& board, const std::vector<int>& filling) {
    // A filling holds one panel index per snap point, and a negative value leaves the point empty.
    // For [1 -1 0] the text names entry 1 on the first point and entry 0 on the third and passes
    // over the second.
    std::string text;
    for (std::size_t s = 0; s < filling.size() && s < board.snapPoints.size(); ++s) {
        if (filling[s] < 0) continue;
        if (!text.empty()) text += ", ";
        text += board.panel[static_cast<std::size_t>(filling[s])].name + " on " + Puzzle::ToText(board.snapPoints[s]);
    }
    return Text(filling) + " (" + (text.empty() ? "nothing to place" : text) + ")";
}

// Three significant digits, not three decimals: 0.0512 gives "5.12%" and 0.5 gives "50%".
std::string Percent(double share) {
    std::ostringstream text;
    text.precision(3);
    text << share * 100 << "%";
    return text.str();
}

// The physics' word on a filling the model cannot follow: won, lost, or not played.
enum class Played { Won, Lost, NotPlayed };
// Only the play at unknownPower counts, since the same board may also have been played at other
// powers. The filling must match index for index, so a board that differs just by an
// interchangeable entry comes back as NotPlayed. Any end other than Won counts as lost.
Played PhysicsVerdict(const LevelProof& proof, const std::vector<int>& filling) {
    for (std::size_t i = 0; i < proof.plays.size() && i < proof.results.size(); ++i)
        if (proof.plays[i].setup.assignment == filling && proof.plays[i].setup.power == proof.unknownPower)
            return proof.results[i].end == PhysicsEnd::Won ? Played::Won : Played::Lost;
    return Played::NotPlayed;
}

// The snap point standing on `cell`, or -1.
int SnapAt(const Board& board, Cell cell) {
    for (std::size_t s = 0; s < board.snapPoints.size(); ++s)
        if (board.snapPoints[s] == cell) return static_cast<int>(s);
    return -1;
}

// The first entry interchangeable with `entry`: one name for a class.
int ClassOf(const Board& board, int entry) {
    // Taking the lowest matching index gives interchangeable entries one shared number. If entries
    // 0 and 2 are the same, both yield 0.
    for (std::size_t e = 0; e < board.panel.size(); ++e)
        if (board.panel[e].SameAs(board.panel[static_cast<std::size_t>(entry)])) return static_cast<int>(e);
    return entry;
}

// What an essential solution is: the class of entry on every snap point the ball meets.
std::vector<std::pair<int, int>> EssentialKey(const Board& board, const std::vector<int>& filling,
                                              const std::vector<Cell>& met) {
    // Cells that hold no snap point are left out, because the player does not choose what stands
    // there. The filling must have a value for each snap point, as it is indexed without a bounds
    // check.
    std::vector<std::pair<int, int>> key;
    for (Cell cell : met) {
        const int snap = SnapAt(board, cell);
        if (snap >= 0 && filling[static_cast<std::size_t>(snap)] >= 0)
            key.emplace_back(snap, ClassOf(board, filling[static_cast<std::size_t>(snap)]));
    }
    // Sorting and removing repeats make the key independent of the order and number of visits.
    // Meeting snap 2 with entry 2 and then snap 0 with entry 1, where entry 2 is the same as entry
    // 0, gives (0,1), (2,0).
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    return key;
}

}  // namespace

// Expects a positive number: 0 would get the most generous limit, which is why BrokenRules
// replaces missing numbers before calling.
double MaxWinningShare(int number) {
    if (number <= 5) return 0.50;
    if (number <= 15) return 0.20;
    if (number <= 40) return 0.05;
    return 0.02;
}

std::vector<NaiveBoard> NaiveBoards(const Board& board) {
    std::vector<NaiveBoard> boards;
    const std::size_t k = board.snapPoints.size(), n = board.panel.size();
    // Nothing can be built without points or entries, and the modulo below would divide by zero on
    // an empty panel.
    if (k == 0 || n == 0) return boards;
    // order[i] is the snap point filled in step i, and the panel starts over when it runs out.
    // With three points, two entries and the order 2, 0, 1, the filling becomes [1 0 0].
    auto inOrder = [&](const char* what, std::vector<std::size_t> order) {
        std::vector<int> filling(k, 0);
        for (std::size_t i = 0; i < k; ++i) filling[order[i]] = static_cast<int>(i % n);
        boards.push_back({std::string("the panel's entries in order onto the snap points ") + what, filling});
    };
    std::vector<std::size_t> order(k);
    for (std::size_t i = 0; i < k; ++i) order[i] = i;
    auto reading = [&](bool farFirst) {
        std::vector<std::size_t> o = order;
        // A larger z is the farther row; within a row the smaller x comes first in both
        // directions.
        std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) {
            const Cell ca = board.snapPoints[a], cb = board.snapPoints[b];
            if (ca.z != cb.z) return farFirst ? ca.z > cb.z : ca.z < cb.z;
            return ca.x < cb.x;
        });
        return o;
    };
    inOrder("far row first", reading(true));
    inOrder("near row first", reading(false));
    if (board.ball) {
        // Distance is counted in cells along x and z together. Sorting stably on top of the
        // far-first order settles ties: with the ball at x 0, z 0, the points at x 2, z 1 and x 1,
        // z 2 are both 3 away, and the one at z 2 is filled first.
        std::vector<std::size_t> o = reading(true);
        const Cell ball = *board.ball;
        std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) {
            auto d = [&](Cell c) { return std::abs(c.x - ball.x) + std::abs(c.z - ball.z); };
            return d(board.snapPoints[a]) < d(board.snapPoints[b]);
        });
        inOrder("nearest the ball first", o);
    }
    // The list may hold the same filling more than once; with a single panel entry all the boards
    // are equal.
    for (std::size_t e = 0; e < n; ++e)
        boards.push_back({"entry " + std::to_string(e) + " (" + board.panel[e].name + ") on every snap point",
                          std::vector<int>(k, static_cast<int>(e))});
    return boards;
}

// Read from the model's run of the level's own board, even when it was the physics that settled
// designedWins.
int DesignedMet(const LevelProof& proof) { return static_cast<int>(proof.designedInModel.met.size()); }

// Winning leaves with the same key fall together in the set. Keys A, A and B plus one physics win
// make 3 solutions.
int EssentialSolutions(const LevelProof& proof) {
    const Board& board = proof.reading.board;
    std::set<std::vector<std::pair<int, int>>> keys;
    for (const Puzzle::SearchLeaf& leaf : proof.search.leaves)
        if (leaf.outcome.end == End::Won) keys.insert(EssentialKey(board, leaf.assignment, leaf.outcome.met));
    int solutions = static_cast<int>(keys.size());
    // A win the model could not follow is one more way: which blocks the ball met is the physics' alone.
    solutions += static_cast<int>(proof.physicsWins.size());
    return solutions;
}

double Difficulty(const LevelProof& proof) {
    const std::uint64_t won = proof.Won();
    // A level that cannot be won would divide by zero here, and one without fillings would take
    // the logarithm of zero.
    if (won == 0 || proof.search.fillings == 0) return 0;
    // With 4 blocks met and 2 wins among 256 fillings this is 4 + log2(128) = 11.
    return DesignedMet(proof) +
           std::log2(static_cast<double>(proof.search.fillings) / static_cast<double>(won));
}

SourceMarks ReadSourceMarks(const std::filesystem::path& projectRoot, const std::string& levelName) {
    SourceMarks marks;
    // A source that cannot be opened yields no lines, so the marks keep their defaults and the
    // stricter rule applies.
    std::ifstream in(projectRoot / "assets/levels/src" / (levelName + ".level"));
    std::string line;
    while (std::getline(in, line)) {
        // Everything from '#' on is a comment, so a mark may be followed by a remark but does not
        // count when it is commented out.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string key, value;
        if (words >> key >> value && key == "ways" && value == "several") marks.severalWays = true;
    }
    return marks;
}

std::vector<std::string> BrokenRules(const LevelProof& proof, const SourceMarks& marks) {
    std::vector<std::string> broken;
    const Board& board = proof.reading.board;
    // A level without a number is held to the strictest limits, those of the late levels.
    const int number = proof.level.number > 0 ? proof.level.number : 99;
    // The rules below measure other boards against the level's own, which means nothing unless
    // that board wins.
    if (proof.Won() == 0 || !proof.designedWins) return broken;  // told by the proof itself

    // No shortcut.
    const int met = DesignedMet(proof);
    // The first shorter win is enough as an example, hence the break. The leaf's assignment goes
    // through Complete so that the message shows a full board.
    for (const Puzzle::SearchLeaf& leaf : proof.search.leaves)
        if (leaf.outcome.end == End::Won && static_cast<int>(leaf.outcome.met.size()) < met) {
            broken.push_back("a shortcut: the ball meets " + std::to_string(leaf.outcome.met.size()) +
                             " blocks on the winning board " + BoardText(board, Puzzle::Complete(board, leaf.assignment)) +
                             ", " + std::to_string(met) + " on the level's own");
            break;
        }
    // The physics records the blocks the ball left, and the number met is taken as one more. With
    // 2 left and 4 met on the level's own board, 3 is fewer than 4 and the rule is broken.
    for (const LevelProof::PhysicsWin& win : proof.physicsWins)
        if (win.blocksLeft + 1 < met) {
            broken.push_back("a shortcut in the physics: the ball meets " + std::to_string(win.blocksLeft + 1) +
                             " blocks on the winning board " + BoardText(board, win.filling) + ", " +
                             std::to_string(met) + " on the level's own");
            break;
        }

    // Naive play loses.
    if (number > 5)
        for (const NaiveBoard& naive : NaiveBoards(board)) {
            // The model's answer stands whenever it has one; the recorded plays are consulted only
            // for End::Unknown.
            const Puzzle::Outcome out = Puzzle::Follow(board, naive.filling);
            const bool won = out.end == End::Won ||
                             (out.end == End::Unknown && PhysicsVerdict(proof, naive.filling) == Played::Won);
            // An unsettled board is reported only when there are physics results at all, so a
            // proof judged by the model alone does not complain about each board it cannot follow.
            if (won) broken.push_back("naive play wins: " + naive.what + ", " + BoardText(board, naive.filling));
            else if (out.end == End::Unknown && !proof.results.empty() &&
                     PhysicsVerdict(proof, naive.filling) == Played::NotPlayed)
                broken.push_back("naive play was not settled: " + naive.what + " is a board the model cannot follow");
        }

    // A bounded winning share.
    const double share = static_cast<double>(proof.Won()) / static_cast<double>(std::max<std::uint64_t>(1, proof.search.fillings));
    // Exactly the limit still passes: on level 10, 20 wins in 100 fillings are allowed and 21 are
    // not.
    if (share > MaxWinningShare(number))
        broken.push_back("too many boards win: " + std::to_string(proof.Won()) + " of " +
                         std::to_string(proof.search.fillings) + " (" + Percent(share) + "), at most " +
                         Percent(MaxWinningShare(number)) + " on level " + std::to_string(number) +
                         "; for example " + BoardText(board, proof.solution.empty() ? proof.designed : proof.solution));

    // One essential solution.
    if (!marks.severalWays) {
        const int solutions = EssentialSolutions(proof);
        if (solutions > 1) {
            // Looks for a winning leaf whose key differs from that of the level's own board, so
            // the designer sees a real alternative.
            std::string example;
            for (const Puzzle::SearchLeaf& leaf : proof.search.leaves)
                if (leaf.outcome.end == End::Won &&
                    EssentialKey(board, leaf.assignment, leaf.outcome.met) !=
                        EssentialKey(board, proof.designed, proof.designedInModel.met)) {
                    example = BoardText(board, Puzzle::Complete(board, leaf.assignment));
                    break;
                }
            // No leaf differs, so the example is taken from the physics wins, which
            // EssentialSolutions also counted.
            if (example.empty() && !proof.physicsWins.empty()) example = BoardText(board, proof.physicsWins.front().filling);
            broken.push_back(std::to_string(solutions) + " essential solutions where one is wanted (mark the source "
                             "\"ways several\" if that is meant); another is " + example);
        }
    }
    return broken;
}

std::vector<std::string> BrokenCurveRules(const std::vector<LevelProof>& proofs) {
    std::vector<std::string> broken;
    for (std::size_t i = 1; i < proofs.size(); ++i) {
        const double before = Difficulty(proofs[i - 1]), now = Difficulty(proofs[i]);
        // After a level of 9 the next may go down to 7; 6.9 is reported.
        if (now < before - kDifficultyDip) {
            std::ostringstream text;
            text.precision(3);
            // The message must begin with the level's name and a colon, because the report's chart
            // finds the point to mark by that prefix.
            text << proofs[i].level.name << ": the difficulty falls from " << before << " (" << proofs[i - 1].level.name
                 << ") to " << now << ", more than the " << kDifficultyDip << " a level may fall";
            broken.push_back(text.str());
        }
    }
    // Each location's last level among its three hardest.
    std::map<std::string, std::vector<std::size_t>> byLocation;
    // Indices are added in play order, so the last one in a group is the location's final level.
    // Levels of one location are grouped even if others stand between them.
    for (std::size_t i = 0; i < proofs.size(); ++i) byLocation[proofs[i].level.location].push_back(i);
    for (const auto& [location, levels] : byLocation) {
        const std::size_t last = levels.back();
        int harder = 0;
        // A tie does not count as harder. Three harder levels put the last one fourth at best, so
        // a location with three levels or fewer cannot break this rule.
        for (std::size_t i : levels)
            if (Difficulty(proofs[i]) > Difficulty(proofs[last])) ++harder;
        if (harder >= 3) {
            std::ostringstream text;
            text.precision(3);
            text << proofs[last].level.name << ": the last level of " << location << " (difficulty "
                 << Difficulty(proofs[last]) << ") is not among its three hardest; " << harder << " of its levels are harder";
            broken.push_back(text.str());
        }
    }
    return broken;
}

}  // namespace solve
