// deflect-solve: proves levels. For every level of the catalogue (or every
// level scene named on the command line) it checks the level, searches every
// filling of the snap points with the panel's entries in the board model, and
// plays the model's solutions, a sample of losing placements and whatever the
// model cannot follow in whole-game physics plays, side by side.
//
// Exits 1 when a level has a fault, cannot be won, its own placement does not
// win, more than half of all assignments win, or the model and the physics
// disagree; 2 for a bad command line.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/solve/catalogue.h"
#include "app/solve/level_proof.h"
#include "app/solve/level_report.h"
#include "app/solve/level_rules.h"
#include "app/solve/parallel_plays.h"
#include "engine/data/project.h"

namespace {

constexpr const char* kUsage =
    "usage: ./dev run -- solve [options] [LEVEL.scene ...]\n"
    "  Proves every level of the catalogue, or the level scenes named.\n"
    "  --jobs N          physics plays side by side (default: the machine's cores, at most 8)\n"
    "  --limit N         exit limit of a named scene outside the catalogue (default 8)\n"
    "  --location PATH   location scene of a named scene outside the catalogue\n"
    "                    (default assets/locations/Meadow.scene)\n"
    "  --powers LIST     launch powers every solution is played at (default 0,0.5,1)\n"
    "  --losing N        losing placements played per level (default 6)\n"
    "  --solutions FILE  writes a winning placement and power per level (JSON)\n"
    "  --check-solutions FILE  fails when FILE is not what --solutions would write\n"
    "  --report FILE.html      writes a designer's report: the table, the difficulty curve and a picture\n"
    "                          of each level's own board (taken with the game, headless)\n"
    "  --root DIR        the project folder (default: found as the game finds it)\n";

struct Options {
    int jobs = solve::DefaultJobs();
    int limit = 8;
    std::string location = "assets/locations/Meadow.scene";
    std::string solutions;
    std::string checkSolutions;
    std::string report;
    std::string root;
    std::vector<std::string> scenes;
    solve::ProofOptions proof;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "deflect-solve: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

int Number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 100000) Usage(option + " takes a whole number, not '" + text + "'");
    return static_cast<int>(value);
}

std::vector<float> Powers(const std::string& text) {
    std::vector<float> powers;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const float value = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != '\0' || value < 0 || value > 1) Usage("--powers takes powers from 0 to 1, not '" + part + "'");
        powers.push_back(value);
    }
    if (powers.empty()) Usage("--powers needs at least one power");
    return powers;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--jobs") o.jobs = std::max(1, Number(arg, value()));
        else if (arg == "--limit") o.limit = Number(arg, value());
        else if (arg == "--location") o.location = value();
        else if (arg == "--powers") o.proof.powers = Powers(value());
        else if (arg == "--losing") o.proof.losingSample = Number(arg, value());
        else if (arg == "--solutions") o.solutions = value();
        else if (arg == "--check-solutions") o.checkSolutions = value();
        else if (arg == "--report") o.report = value();
        else if (arg == "--root") o.root = value();
        else if (!arg.empty() && arg[0] == '-') Usage("unknown option " + arg);
        else o.scenes.push_back(arg);
    }
    return o;
}

// A scene named on the command line as a project path when it lies in the project.
std::string ProjectPath(const std::filesystem::path& root, const std::string& named) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::absolute(named), error);
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    const std::filesystem::path relative = file.lexically_relative(base);
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    if (std::filesystem::exists(root / named)) return std::filesystem::path(named).generic_string();
    return file.generic_string();
}

std::string PowerRange(const solve::LevelProof& p) {
    if (p.minWinningPower > p.maxWinningPower) return "-";
    std::ostringstream text;
    text << p.minWinningPower << "-" << p.maxWinningPower;
    return text.str();
}

void PrintHeader() {
    std::printf("|   # | level     | location | limit | snaps | panel |    fillings | winning |  share | met | ways | difficulty | own | powers | unknown | plays | result |\n");
    std::printf("|----:|-----------|----------|------:|------:|------:|------------:|--------:|-------:|----:|-----:|-----------:|-----|--------|--------:|------:|--------|\n");
}

void PrintRow(const solve::LevelProof& p) {
    const Puzzle::Board& b = p.reading.board;
    const double share = p.search.fillings ? 100.0 * static_cast<double>(p.Won()) / static_cast<double>(p.search.fillings) : 0;
    std::printf("| %3d | %-9s | %-8s | %5d | %5zu | %5zu | %11llu | %7llu | %5.2f%% | %3d | %4d | %10.2f | %-3s | %-6s | %7llu | %5zu | %-6s |\n",
                p.level.number, p.level.name.c_str(), solve::SceneName(p.level.location).c_str(), p.level.exitLimit,
                b.snapPoints.size(), b.panel.size(), static_cast<unsigned long long>(p.search.fillings),
                static_cast<unsigned long long>(p.Won()), share, solve::DesignedMet(p), solve::EssentialSolutions(p),
                solve::Difficulty(p), p.designedWins ? "yes" : "no", PowerRange(p).c_str(),
                static_cast<unsigned long long>(p.search.unknown), p.plays.size(), p.Passed() ? "ok" : "FAILED");
}

std::string SolutionsText(const std::vector<solve::LevelProof>& proofs) {
    nlohmann::json levels = nlohmann::json::array();
    for (const solve::LevelProof& p : proofs) {
        if (p.solution.empty()) continue;
        nlohmann::json placements = nlohmann::json::array();
        const Puzzle::Board& b = p.reading.board;
        for (std::size_t s = 0; s < p.solution.size(); ++s) {
            const Puzzle::Cell cell = b.snapPoints[s];
            placements.push_back({{"snapPoint", {cell.x * 5, 0, cell.z * 5}},
                                  {"block", b.panel[static_cast<std::size_t>(p.solution[s])].name}});
        }
        levels.push_back({{"scene", p.level.scene}, {"placements", placements}, {"power", p.solutionPower}});
    }
    std::string text = "{\"levels\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i) text += "  " + levels[i].dump() + (i + 1 < levels.size() ? ",\n" : "\n");
    return text + "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const auto started = std::chrono::steady_clock::now();
    try {
        if (!options.root.empty()) engine::Project::SetRoot(options.root);
        const std::filesystem::path root = engine::Project::Root();
        const std::vector<solve::CatalogueLevel> catalogue = solve::ReadCatalogue(root);
        std::vector<solve::CatalogueLevel> levels;
        if (options.scenes.empty()) levels = catalogue;
        for (const std::string& named : options.scenes) {
            const std::string path = ProjectPath(root, named);
            solve::CatalogueLevel level;
            level.scene = path;
            level.name = solve::SceneName(path);
            level.location = options.location;
            level.exitLimit = options.limit;
            for (const solve::CatalogueLevel& entry : catalogue)
                if (entry.scene == path) level = entry;
            levels.push_back(level);
        }

        std::vector<solve::LevelProof> proofs;
        std::vector<solve::PhysicsPlaySetup> plays;
        for (const solve::CatalogueLevel& level : levels) {
            proofs.push_back(solve::PrepareProof(root, level, options.proof));
            for (const solve::ProofPlay& play : proofs.back().plays) plays.push_back(play.setup);
        }
        const std::vector<solve::PhysicsResult> results = solve::RunPlays(plays, options.jobs);
        std::size_t next = 0;
        for (solve::LevelProof& proof : proofs) {
            std::vector<solve::PhysicsResult> mine(results.begin() + static_cast<std::ptrdiff_t>(next),
                                                   results.begin() + static_cast<std::ptrdiff_t>(next + proof.plays.size()));
            next += proof.plays.size();
            solve::Judge(proof, mine);
            if (proof.Passed())
                for (std::string& broken : solve::BrokenRules(proof, solve::ReadSourceMarks(root, proof.level.name)))
                    proof.failures.push_back(std::move(broken));
        }
        // The curve is the catalogue's: judged when the whole catalogue is proved.
        std::vector<std::string> curve;
        if (options.scenes.empty()) curve = solve::BrokenCurveRules(proofs);

        PrintHeader();
        int failed = 0;
        for (const solve::LevelProof& proof : proofs) {
            PrintRow(proof);
            failed += proof.Passed() ? 0 : 1;
        }
        // The table is whole before any problem is told.
        std::fflush(stdout);
        constexpr std::size_t kFailuresShown = 5;
        for (const solve::LevelProof& proof : proofs) {
            for (std::size_t i = 0; i < proof.failures.size() && i < kFailuresShown; ++i)
                std::fprintf(stderr, "deflect-solve: %s: %s\n", proof.level.name.c_str(), proof.failures[i].c_str());
            if (proof.failures.size() > kFailuresShown)
                std::fprintf(stderr, "deflect-solve: %s: and %zu more\n", proof.level.name.c_str(),
                             proof.failures.size() - kFailuresShown);
        }
        for (const std::string& broken : curve) std::fprintf(stderr, "deflect-solve: the difficulty curve: %s\n", broken.c_str());
        if (!options.solutions.empty()) {
            std::ofstream out(options.solutions, std::ios::binary);
            out << SolutionsText(proofs);
            if (!out) throw std::runtime_error(options.solutions + ": cannot be written");
        }
        bool staleSolutions = false;
        if (!options.checkSolutions.empty()) {
            std::ifstream in(options.checkSolutions, std::ios::binary);
            std::ostringstream stored;
            stored << in.rdbuf();
            if (stored.str() != SolutionsText(proofs)) {
                std::fprintf(stderr,
                             "deflect-solve: %s is not what the solver finds; write it again with "
                             "./dev run -- solve --solutions %s\n",
                             options.checkSolutions.c_str(), options.checkSolutions.c_str());
                staleSolutions = true;
            }
        }
        if (!options.report.empty()) {
            // The game is built beside the solver: build/<preset>/app/deflect.
            const std::filesystem::path game =
                std::filesystem::absolute(argv[0]).parent_path().parent_path() / "deflect";
            std::string error;
            if (!solve::WriteReport(options.report, proofs, curve, game.string(), options.jobs, error))
                throw std::runtime_error(error);
            std::printf("report written to %s\n", options.report.c_str());
        }
        std::fflush(stderr);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%zu levels, %zu physics plays on %d workers in %.1f s; %d of %zu levels failed%s%s\n", proofs.size(),
                    plays.size(), options.jobs, seconds, failed, proofs.size(),
                    curve.empty() ? "" : "; the difficulty curve breaks its rules",
                    staleSolutions ? "; the solutions file is out of date" : "");
        return failed || staleSolutions || !curve.empty() ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect-solve: %s\n", e.what());
        return 1;
    }
}
