#include "game/flow/level_solutions.h"

#include <map>
#include <string>

#include "engine/core/objects.h"
#include "game/board/board_search.h"
#include "game/flow/level_preparer.h"

namespace {

// The solver's winning boards of the loaded level, or none when the model
// cannot follow it.
std::vector<Solution> SolverSolutions(const Puzzle::LevelReading& reading) {
    if (!reading.faults.empty() || !reading.fileFaults.empty() || !reading.unreadable.empty()) return {};
    std::vector<Solution> solutions;
    for (const Puzzle::SearchLeaf& leaf : Puzzle::Search(reading.board).leaves)
        if (leaf.outcome.end == Puzzle::End::Won) solutions.push_back(Puzzle::Complete(reading.board, leaf.assignment));
    return solutions;
}

}  // namespace

std::vector<Solution> LevelSolutions(const BoardLayout& layout) {
    static std::map<std::string, std::vector<Solution>> found;
    const LevelPreparer* preparer = engine::FindObjectOfType<LevelPreparer>();
    std::vector<Solution> solutions;
    if (preparer && !preparer->LoadedLevel().board.scenePath.empty()) {
        const Puzzle::LevelReading& level = preparer->LoadedLevel();
        auto it = found.find(level.board.scenePath);
        if (it == found.end()) it = found.emplace(level.board.scenePath, SolverSolutions(level)).first;
        solutions = it->second;
    }
    if (solutions.empty()) {
        Solution designed = DesignedSolution(layout);
        if (!designed.empty()) solutions.push_back(std::move(designed));
    }
    return solutions;
}
