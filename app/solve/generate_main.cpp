// deflect-generate: proposes levels and keeps the ones the solver proves.
//
// A proposal walks a ball over a board of 3 to 5 columns and 3 to 9 rows
// from a random start and heading, putting a block where the way turns
// (turns, reflectors, mirrors, quarter and S tubes as the location allows)
// and the gates at its end; some of those blocks go to the build panel, some
// stay fixed, holes stand off the way and spare blocks wait in the reserve.
// The exit limit is the way's length plus a little slack, or none, so that a
// longer way loses at the limit. Each proposal is searched over every board
// a player can build and kept only when it keeps every level rule (see
// app/solve/level_rules.h) for the place in the catalogue it is meant for.
// The kept levels are picked along a rising difficulty per location, proved
// again in the physics (in a scratch copy of the project), and written as
// assets/levels/src/Level_N.level for N = 2..60; level 1, the tutorial, stays.
//
//   ./dev run -- generate [--seed N] [--tries N] [--dry-run] [--verbose]
// (the shipped levels: --seed 29 --tries 150000, about five minutes)
// then ./dev run -- levels, ./dev run -- solve --solutions assets/levels/solutions.json.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/solve/catalogue.h"
#include "app/solve/level_proof.h"
#include "app/solve/level_rules.h"
#include "app/solve/parallel_plays.h"
#include "engine/data/project.h"
#include "game/board/level_reader.h"
#include "game/board/level_source.h"

namespace {

namespace fs = std::filesystem;
using Puzzle::Cell;
using Puzzle::Heading;

constexpr int kLevels = 60;

struct Location {
    const char* name;
    int first, last;          // level numbers
    std::string kinds;        // block letters the way may use
    double buildableGates;    // chance that the gates go to the panel
};

// Buildable gates win at once when a player fills every snap point with
// them, so naive play (every cell the same entry) finds them: they belong to
// the teaching levels, where naive play may win.
const Location kLocations[] = {
    {"Meadow", 2, 20, "trm", 0.3},
    {"Harbour", 21, 40, "trmqs", 0.0},
    {"Glacier", 41, 60, "trmqs", 0.0},
};

// The kinds the way may use at level `number`: mirrors come after the first
// turns and reflectors, tubes with the harbour.
std::string KindsFor(int number) {
    if (number < 9) return "tr";
    if (number <= 20) return "trm";
    return "trmqs";
}

const Location& LocationOf(int number) {
    for (const Location& l : kLocations)
        if (number <= l.last) return l;
    return kLocations[2];
}

Heading Right(Heading h) { return static_cast<Heading>((static_cast<int>(h) + 1) % 4); }
Heading Left(Heading h) { return static_cast<Heading>((static_cast<int>(h) + 3) % 4); }
const char* Arrow(Heading h) {
    static const char* arrows[] = {"^", ">", "v", "<"};
    return arrows[static_cast<int>(h)];
}

// A flat mirror written "m\" sends North to West and East to South; "m/" sends North to East.
Heading MirrorOut(bool slash, Heading in) {
    static const Heading back[] = {Heading::West, Heading::South, Heading::East, Heading::North};
    static const Heading fore[] = {Heading::East, Heading::North, Heading::West, Heading::South};
    return slash ? fore[static_cast<int>(in)] : back[static_cast<int>(in)];
}

struct Shape {
    int width = 3, depth = 5;
    int steps = 2;        // blocks on the way before the gates
    int buildable = 1;    // of them, to the panel
    int holes = 1;
    int spares = 0;
    int slack = 1;        // exit limit = steps + 1 + slack
    int detours = 0;      // fixed turns off the way
};

struct Proposal {
    int width = 0, depth = 0;
    std::map<Cell, std::string> tokens;  // cell -> token
    std::vector<std::string> reserve;
    int limit = 0;
    std::string kindsUsed;               // kinds on the way
    bool gatesBuildable = false;
    std::string ballHeading;
};

class Walker {
public:
    Walker(std::mt19937& random, const Location& location, const Shape& shape, int number)
        : random_(random), location_(location), shape_(shape), number_(number) {}

    std::optional<Proposal> Walk() {
        Proposal p;
        p.width = shape_.width;
        p.depth = shape_.depth;
        const Cell ball{Pick(0, p.width - 1), Pick(0, p.depth - 1)};
        Heading h = static_cast<Heading>(Pick(0, 3));
        p.tokens[ball] = std::string("o") + Arrow(h);
        p.ballHeading = Puzzle::ToText(h);
        Cell at = ball;
        // Nothing but the first block stands next to the ball's start: the ball has room behind and beside it.
        std::set<Cell> beside;
        for (int side = 0; side < 4; ++side)
            if (static_cast<Heading>(side) != h) beside.insert(Puzzle::Step(ball, static_cast<Heading>(side)));
        std::vector<Cell> way;  // the blocks on the way, in order
        std::set<Cell> passed{ball};
        bool afterMirror = false;
        for (int step = 0; step <= shape_.steps; ++step) {
            const bool last = step == shape_.steps;
            // Cells ahead that the ball can roll to.
            std::vector<int> runs;
            for (int n = 1;; ++n) {
                const Cell c = Puzzle::Step(at, h, n);
                if (!Inside(p, c) || Block(p, c)) break;
                if (!passed.count(c)) runs.push_back(n);
            }
            if (runs.empty()) return std::nullopt;
            const int run = runs[static_cast<std::size_t>(Pick(0, static_cast<int>(runs.size()) - 1))];
            const Cell target = Puzzle::Step(at, h, run);
            for (int n = 1; n < run; ++n) passed.insert(Puzzle::Step(at, h, n));
            if (last) {
                if (beside.count(target)) return std::nullopt;
                p.tokens[target] = "g";
                way.push_back(target);
                break;
            }
            // The kind of block that turns the ball here.
            std::string kinds = KindsFor(number_);
            if (afterMirror) kinds = "t";  // a mirror leaves the ball off the centre line: only a turn takes it well
            if (step != 0) kinds.erase(std::remove(kinds.begin(), kinds.end(), 'r'), kinds.end());
            const char kind = kinds[static_cast<std::size_t>(Pick(0, static_cast<int>(kinds.size()) - 1))];
            std::string token;
            Heading next = h;
            Cell exit = target;
            switch (kind) {
                case 't': {
                    const int turn = Pick(0, 9);
                    next = turn < 5 ? Right(h) : turn < 9 ? Left(h) : h;
                    token = std::string("t") + Arrow(next);
                    break;
                }
                case 'r':
                    next = Puzzle::Opposite(h);
                    token = "r";
                    break;
                case 'm': {
                    const bool slash = Pick(0, 1) == 1;
                    next = MirrorOut(slash, h);
                    token = slash ? "m/" : "m\\";
                    break;
                }
                case 'q':
                    next = Right(h);
                    token = std::string("q") + Arrow(h);
                    break;
                case 's': {
                    exit = Puzzle::Step(target, Right(h));
                    if (!Inside(p, exit) || Block(p, exit) || passed.count(exit)) return std::nullopt;
                    token = std::string("s") + Arrow(h);
                    break;
                }
            }
            if (beside.count(target) || beside.count(exit)) return std::nullopt;
            p.tokens[target] = token;
            if (exit != target) p.tokens[exit] = "#";  // the S tube's far cell
            way.push_back(target);
            passed.insert(target);
            passed.insert(exit);
            afterMirror = kind == 'm';
            if (kind != 'r' && kind != 't') p.kindsUsed += kind;
            if (kind == 'r') p.kindsUsed += 'r';
            if (kind == 't') p.kindsUsed += 't';
            at = exit;
            h = next;
        }
        // The blocks the player places: the gates now and then, else blocks of the way.
        std::vector<Cell> blocks(way.begin(), way.end() - 1);
        std::shuffle(blocks.begin(), blocks.end(), random_);
        int toPanel = std::min<int>(shape_.buildable, static_cast<int>(blocks.size()));
        if (number_ <= 5 && Chance(location_.buildableGates)) {
            Upper(p.tokens[way.back()]);
            p.gatesBuildable = true;
            --toPanel;
        }
        for (int i = 0; i < toPanel; ++i) Upper(p.tokens[blocks[static_cast<std::size_t>(i)]]);
        // Holes off the way.
        for (int i = 0, tries = 0; i < shape_.holes && tries < 50; ++tries) {
            const Cell c{Pick(0, p.width - 1), Pick(0, p.depth - 1)};
            if (p.tokens.count(c) || passed.count(c) || beside.count(c)) continue;
            p.tokens[c] = "h";
            ++i;
        }
        // Fixed turns off the way: detours a player may find, which the exit limit may cut.
        for (int i = 0, tries = 0; i < shape_.detours && tries < 50; ++tries) {
            const Cell c{Pick(0, p.width - 1), Pick(0, p.depth - 1)};
            if (p.tokens.count(c) || passed.count(c) || beside.count(c)) continue;
            p.tokens[c] = std::string("t") + Arrow(static_cast<Heading>(Pick(0, 3)));
            ++i;
        }
        // Spare blocks in the reserve: kinds of this place with other headings.
        for (int i = 0; i < shape_.spares; ++i) {
            std::string kinds = KindsFor(number_) + "h";
            kinds.erase(std::remove(kinds.begin(), kinds.end(), 's'), kinds.end());
            const char kind = static_cast<char>(std::toupper(kinds[static_cast<std::size_t>(Pick(0, static_cast<int>(kinds.size()) - 1))]));
            std::string token(1, kind);
            if (kind == 'T' || kind == 'Q' || kind == 'S') token += Arrow(static_cast<Heading>(Pick(0, 3)));
            if (kind == 'M') token += Pick(0, 1) ? "/" : "\\";
            p.reserve.push_back(token);
        }
        p.limit = shape_.steps + 1 + shape_.slack;
        for (auto& [cell, token] : p.tokens)
            if (token == "#") token = ".";
        return p;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    static bool Inside(const Proposal& p, Cell c) { return c.x >= 0 && c.x < p.width && c.z >= 0 && c.z < p.depth; }
    static bool Block(const Proposal& p, Cell c) {
        auto it = p.tokens.find(c);
        return it != p.tokens.end() && it->second[0] != 'o';
    }
    static void Upper(std::string& token) { token[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0]))); }

    std::mt19937& random_;
    const Location& location_;
    Shape shape_;
    int number_;
};

std::string SourceText(const Proposal& p, const std::string& location, const std::string& comment) {
    std::ostringstream out;
    out << "# " << comment << "\n";
    out << "location " << location << "\n";
    out << "limit " << p.limit << "\n";
    out << "board\n";
    for (int z = p.depth - 1; z >= 0; --z) {
        out << " ";
        for (int x = 0; x < p.width; ++x) {
            auto it = p.tokens.find({x, z});
            std::string token = it == p.tokens.end() ? "." : it->second;
            out << " " << token << std::string(token.size() < 3 ? 3 - token.size() : 0, ' ');
        }
        std::string line = out.str();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.str(line);
        out.seekp(0, std::ios::end);
        out << "\n";
    }
    if (!p.reserve.empty()) {
        out << "reserve";
        for (const std::string& t : p.reserve) out << " " << t;
        out << "\n";
    }
    return out.str();
}

struct Candidate {
    std::string source;       // without the location line's final say
    Proposal proposal;
    double difficulty = 0;
    double share = 0;
    bool naiveLoses = false;
    bool limitDecides = false;
    int snaps = 0, entries = 0, met = 0;
    std::uint64_t unknown = 0;
    std::string kinds;        // kinds the ball meets on the level's own board
    std::string placed;       // of them, the kinds the player places
    std::string location;
    bool used = false;
    bool refused = false;     // failed in the physics
};

// The level proved in the model alone, read from its source text.
solve::LevelProof ModelProof(const fs::path& root, const std::string& name, const std::string& text, int number,
                             int limitOverride = 0) {
    Puzzle::LevelSource source = Puzzle::ParseLevelSource(name, text);
    if (limitOverride) source.limit = limitOverride;
    const std::string scene = Puzzle::WriteLevelScene(source);
    const std::string scenePath = Puzzle::ScenePath(source);
    const Puzzle::ProjectFileReader read = [&](const std::string& path) -> std::optional<std::string> {
        if (path == scenePath) return scene;
        std::ifstream in(root / path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream t;
        t << in.rdbuf();
        return t.str();
    };
    solve::CatalogueLevel level;
    level.number = number;
    level.name = name;
    level.scene = scenePath;
    level.location = Puzzle::LocationPath(source);
    level.exitLimit = source.limit;
    solve::ProofOptions options;
    return solve::ProveInModel(level, Puzzle::ReadLevel(read, scenePath, source.limit, name), options);
}

// Why proposals were dropped, for --verbose.
std::map<std::string, int>& Dropped() {
    static std::map<std::string, int> dropped;
    return dropped;
}
std::nullopt_t Drop(const std::string& why) {
    ++Dropped()[why.substr(0, std::min<std::size_t>(why.size(), 40))];
    return std::nullopt;
}

// Judges a proposal meant for the level at `number`: nothing when it breaks a
// rule the model can tell for every place; the share and naive play, which
// depend on the place, are kept for the pick.
std::optional<Candidate> Judge(const fs::path& root, const Proposal& p, int number) {
    Candidate c;
    c.proposal = p;
    const Location& location = LocationOf(number);
    c.location = location.name;
    c.source = SourceText(p, location.name, "generated");
    solve::LevelProof proof;
    try {
        proof = ModelProof(root, "Level_" + std::to_string(number), c.source, 1);
    } catch (const std::exception& e) {
        return Drop(std::string("source: ") + e.what());
    }
    if (!proof.failures.empty()) return Drop(proof.failures.front());
    if (!proof.designedWins) return Drop("own board does not win: " + std::string(Puzzle::ToText(proof.designedInModel.end)));
    for (const Puzzle::SearchLeaf& leaf : proof.search.leaves)
        if (leaf.outcome.end == Puzzle::End::RollsAway) return Drop("rolls away");
    // Few fillings the physics alone can settle.
    if (proof.plays.size() > 60) return Drop("too many plays for the physics to settle");
    const std::vector<std::string> broken = solve::BrokenRules(proof, {});
    if (!broken.empty()) return Drop(broken.front());
    // The unknown fillings might all win: the share must hold even then.
    c.share = static_cast<double>(proof.Won() + proof.search.unknown) / static_cast<double>(proof.search.fillings);
    c.difficulty = solve::Difficulty(proof);
    c.naiveLoses = true;
    for (const solve::NaiveBoard& naive : solve::NaiveBoards(proof.reading.board))
        if (Puzzle::Follow(proof.reading.board, naive.filling).end == Puzzle::End::Won) c.naiveLoses = false;
    c.snaps = static_cast<int>(proof.reading.board.snapPoints.size());
    c.entries = static_cast<int>(proof.reading.board.panel.size());
    c.met = solve::DesignedMet(proof);
    c.unknown = proof.search.unknown;
    for (const Puzzle::Cell& cell : proof.designedInModel.met) {
        auto it = p.tokens.find(cell);
        if (it == p.tokens.end()) continue;
        const char letter = it->second[0];
        c.kinds += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        if (std::isupper(static_cast<unsigned char>(letter))) c.placed += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    const solve::LevelProof free = ModelProof(root, "Level_" + std::to_string(number), c.source, 1, 99);
    c.limitDecides = free.search.won > proof.search.won;
    return c;
}

bool FitsSlot(const Candidate& c, int number) {
    return c.share <= solve::MaxWinningShare(number) && (number <= 5 || c.naiveLoses);
}

Shape ShapeFor(std::mt19937& random, int number) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Shape s;
    const double t = static_cast<double>(number - 2) / (kLevels - 2);  // 0 .. 1 along the catalogue
    s.width = number <= 5 ? 3 : pick(3, 5);
    s.depth = number <= 5 ? pick(3, 5) : pick(std::max(3, 4 + static_cast<int>(t * 2)), 9);
    s.steps = number <= 5 ? pick(1, 2) : pick(2 + static_cast<int>(t * 2), 3 + static_cast<int>(t * 4));
    s.buildable = number <= 5 ? pick(1, 2) : pick(2 + static_cast<int>(t * 1.5), 2 + static_cast<int>(t * 4));
    s.holes = pick(0, 1 + static_cast<int>(t * 3));
    s.spares = number <= 5 ? pick(0, 1) : pick(0, 1 + static_cast<int>(t * 2));
    s.slack = pick(0, 2);
    s.detours = number <= 5 ? 0 : pick(0, 2);
    return s;
}


std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source as written to the project: a comment saying what the level asks.
std::string Described(const Candidate& c, int number, unsigned seed, int tries) {
    static const std::map<char, const char*> names = {{'t', "turns"},        {'r', "a reflector"},
                                                      {'m', "mirrors"},      {'q', "quarter tubes"},
                                                      {'s', "S tubes"},      {'g', "gates"}};
    std::string what;
    std::set<char> seen;
    for (char k : c.kinds)
        if (names.count(k) && seen.insert(k).second) what += std::string(what.empty() ? "" : ", ") + names.at(k);
    std::string comment = "Level " + std::to_string(number) + " (made by ./dev run -- generate --seed " +
                          std::to_string(seed) + " --tries " + std::to_string(tries) + "): " + what;
    if (c.proposal.gatesBuildable) comment += "; the gates are placed too";
    if (c.limitDecides) comment += "; the exit limit cuts a longer way";
    if (!c.proposal.reserve.empty()) comment += "; spare blocks";
    return SourceText(c.proposal, c.location, comment);
}


double ModelDifficulty(const fs::path& root, const std::string& text) {
    return solve::Difficulty(ModelProof(root, "Level_1", text, 1));
}

// Proves the picked levels (after the tutorial) as the solver does, in a
// scratch copy of the project; marks each level that fails as refused and
// returns what failed.
std::vector<std::string> ProveInPhysics(const fs::path& root, const std::string& tutorial,
                                        const std::vector<Candidate*>& picked) {
    const fs::path scratch = fs::temp_directory_path() / ("deflect-generate-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "assets");
    for (const auto& entry : fs::directory_iterator(root / "assets"))
        if (entry.path().filename() != "levels")
            fs::copy(entry.path(), scratch / "assets" / entry.path().filename(), fs::copy_options::recursive);
    fs::create_directories(scratch / "assets/levels/src");
    std::vector<Puzzle::LevelSource> sources;
    for (std::size_t i = 0; i <= picked.size(); ++i) {
        const std::string name = "Level_" + std::to_string(i + 1);
        const std::string text = i == 0 ? tutorial : Described(*picked[i - 1], static_cast<int>(i + 1), 0, 0);
        std::ofstream(scratch / ("assets/levels/src/" + name + ".level")) << text;
        sources.push_back(Puzzle::ParseLevelSource(name, text));
        std::ofstream(scratch / Puzzle::ScenePath(sources.back())) << Puzzle::WriteLevelScene(sources.back());
    }
    std::ofstream(scratch / "assets/settings/levels.asset") << Puzzle::WriteCatalogue(sources);

    const fs::path previous = engine::Project::Root();
    engine::Project::SetRoot(scratch);
    std::vector<solve::LevelProof> proofs;
    std::vector<solve::PhysicsPlaySetup> plays;
    for (const solve::CatalogueLevel& level : solve::ReadCatalogue(scratch)) {
        proofs.push_back(solve::PrepareProof(scratch, level, {}));
        for (const solve::ProofPlay& play : proofs.back().plays) plays.push_back(play.setup);
    }
    const std::vector<solve::PhysicsResult> results = solve::RunPlays(plays, solve::DefaultJobs());
    std::size_t next = 0;
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < proofs.size(); ++i) {
        solve::LevelProof& proof = proofs[i];
        std::vector<solve::PhysicsResult> mine(results.begin() + static_cast<std::ptrdiff_t>(next),
                                               results.begin() + static_cast<std::ptrdiff_t>(next + proof.plays.size()));
        next += proof.plays.size();
        solve::Judge(proof, mine);
        if (proof.Passed())
            for (std::string& broken : solve::BrokenRules(proof, {})) proof.failures.push_back(std::move(broken));
        if (!proof.Passed()) {
            failed.push_back(proof.level.name + ": " + proof.failures.front());
            if (i > 0) picked[i - 1]->refused = true;
        }
    }
    if (failed.empty())
        for (const std::string& broken : solve::BrokenCurveRules(proofs)) {
            failed.push_back(broken);
            const int number = std::atoi(broken.c_str() + std::string("Level_").size());
            if (number >= 2 && number <= static_cast<int>(picked.size()) + 1) picked[static_cast<std::size_t>(number - 2)]->refused = true;
        }
    engine::Project::SetRoot(previous);
    fs::remove_all(scratch);
    return failed;
}

// Picks 59 levels (2..60) along a rising difficulty: per location, targets
// spread from its easy end to its hard end, the last level its hardest.
std::vector<Candidate*> Pick(std::map<std::string, std::vector<Candidate>>& pool, const std::string& tutorial,
                             const fs::path& root) {
    for (auto& [name, list] : pool)
        for (Candidate& c : list) c.used = false;
    const double first = ModelDifficulty(root, tutorial);
    std::vector<Candidate*> picked;
    double previous = first;
    for (const Location& l : kLocations) {
        std::vector<Candidate*> usable;
        for (Candidate& c : pool[l.name])
            if (!c.refused) usable.push_back(&c);
        if (usable.empty()) return {};
        std::sort(usable.begin(), usable.end(), [](const Candidate* a, const Candidate* b) { return a->difficulty < b->difficulty; });
        const double lo = std::max(previous - 1.5, usable.front()->difficulty);
        // The last location reaches for the hardest proposals there are.
        const std::size_t top = &l == &kLocations[2] ? usable.size() / 200 : usable.size() / 30;
        const double hi = std::max(lo + 2.0, usable[usable.size() - 1 - top]->difficulty);
        double hardest = 0;  // of this location so far
        const int slots = l.last - l.first + 1;
        std::map<char, int> kindsSeen;
        for (int i = 0; i < slots; ++i) {
            const int number = l.first + i;
            const double target = lo + (hi - lo) * i / std::max(1, slots - 1);
            Candidate* best = nullptr;
            double bestScore = 1e9;
            for (Candidate* c : usable) {
                if (c->used || !FitsSlot(*c, number)) continue;
                if (c->difficulty < previous - solve::kDifficultyDip + 0.25) continue;
                double score = std::fabs(c->difficulty - target);
                // Kinds this location has not given the player yet are worth a little difficulty,
                // and a tube to place keeps tubes in the solutions of the later levels.
                for (char k : c->placed)
                    if (!kindsSeen[k]) score -= 0.6;
                if (c->placed.find_first_of("qs") != std::string::npos && l.first > 20) score -= 0.4;
                // The same figure as the level before makes a flat curve.
                if (std::fabs(c->difficulty - previous) < 0.01) score += 0.3;
                if (c->limitDecides) score -= 1.0;
                if (c->proposal.gatesBuildable) score -= 0.3;
                // The last level: the location's hardest.
                if (i == slots - 1 && c->difficulty < hardest) continue;
                if (score < bestScore) bestScore = score, best = c;
            }
            if (!best) {
                std::fprintf(stderr, "deflect-generate: no proposal fits level %d (near difficulty %.1f)\n", number, target);
                return {};
            }
            best->used = true;
            hardest = std::max(hardest, best->difficulty);
            for (char k : best->placed) ++kindsSeen[k];
            picked.push_back(best);
            previous = best->difficulty;
        }
        // Within a run of levels under the same rules, easier first.
        const std::size_t begin = picked.size() - static_cast<std::size_t>(slots);
        for (std::size_t a = begin; a < picked.size();) {
            const int numberA = static_cast<int>(a) + 2;
            std::size_t b = a;
            while (b + 1 < picked.size() - 1 &&
                   solve::MaxWinningShare(static_cast<int>(b) + 3) == solve::MaxWinningShare(numberA) &&
                   (static_cast<int>(b) + 3 <= 5) == (numberA <= 5))
                ++b;
            std::stable_sort(picked.begin() + static_cast<std::ptrdiff_t>(a), picked.begin() + static_cast<std::ptrdiff_t>(b + 1),
                             [](const Candidate* x, const Candidate* y) { return x->difficulty < y->difficulty; });
            a = b + 1;
        }
        previous = picked.back()->difficulty;
    }
    return picked;
}

struct Options {
    unsigned seed = 29;
    int tries = 150000;
    bool dryRun = false;
    bool verbose = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--tries" && i + 1 < argc) o.tries = std::atoi(argv[++i]);
        else if (arg == "--dry-run") o.dryRun = true;
        else if (arg == "--verbose") o.verbose = true;
        else {
            std::fprintf(stderr, "usage: ./dev run -- generate [--seed N] [--tries N] [--dry-run]\n");
            return 2;
        }
    }
    const fs::path root = engine::Project::Root();
    std::mt19937 random(o.seed);

    // Proposals for every level number, each judged for the place it is meant for.
    std::map<std::string, std::vector<Candidate>> pool;  // location -> kept proposals
    for (int t = 0; t < o.tries; ++t) {
        const int number = 2 + t % (kLevels - 1);
        const Location& location = LocationOf(number);
        std::optional<Proposal> p;
        for (int walk = 0; walk < 20 && !p; ++walk) {
            Walker walker(random, location, ShapeFor(random, number), number);
            p = walker.Walk();
        }
        if (!p) continue;
        if (std::optional<Candidate> c = Judge(root, *p, number)) pool[location.name].push_back(std::move(*c));
    }
    for (const Location& l : kLocations) {
        const int kept = static_cast<int>(pool[l.name].size());
        int limited = 0;
        for (const Candidate& c : pool[l.name]) limited += c.limitDecides ? 1 : 0;
        std::printf("%s: %d proposals kept (%d where the exit limit decides);", l.name, kept, limited);
        std::map<int, int> byDifficulty;
        for (const Candidate& c : pool[l.name]) ++byDifficulty[static_cast<int>(c.difficulty)];
        for (const auto& [d, count] : byDifficulty) std::printf(" %d:%d", d, count);
        std::printf("\n");
    }
    if (o.verbose)
        for (const auto& [why, count] : Dropped()) std::printf("%6d dropped: %s\n", count, why.c_str());
    std::fflush(stdout);

    const std::string tutorial = ReadText(root / "assets/levels/src/Level_1.level");
    std::vector<Candidate*> picked;
    for (int round = 0; round < 8; ++round) {
        picked = Pick(pool, tutorial, root);
        if (picked.empty()) {
            std::fprintf(stderr, "deflect-generate: too few proposals for a rising curve; try more --tries\n");
            return 1;
        }
        // The physics has the last word, in a scratch copy of the project.
        const std::vector<std::string> failed = ProveInPhysics(root, tutorial, picked);
        if (failed.empty()) break;
        for (const std::string& f : failed) std::printf("physics: %s\n", f.c_str());
        std::fflush(stdout);
        if (round == 7) return 1;
    }
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const int number = static_cast<int>(i) + 2;
        const Candidate& c = *picked[i];
        std::printf("Level_%d %-7s placed %-4s ball %-5s %dx%d snaps %d panel %d met %d share %.4f difficulty %.2f kinds %s%s%s\n", number,
                    c.location.c_str(), c.placed.c_str(), c.proposal.ballHeading.c_str(), c.proposal.width, c.proposal.depth, c.snaps, c.entries, c.met, c.share,
                    c.difficulty, c.kinds.c_str(), c.limitDecides ? " limit-decides" : "",
                    c.proposal.gatesBuildable ? " buildable-gates" : "");
        if (o.dryRun) continue;
        std::ofstream out(root / ("assets/levels/src/Level_" + std::to_string(number) + ".level"), std::ios::binary);
        out << Described(c, number, o.seed, o.tries);
    }
    return 0;
}
