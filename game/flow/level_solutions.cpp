#include "game/flow/level_solutions.h"

#include <map>
#include <optional>
#include <string>

#include "engine/base/errors.h"
#include "engine/data/project.h"
#include "game/board/board_search.h"
#include "game/board/level_reader.h"
#include "game/levels/level_builder.h"

namespace {

// The solver's winning boards of `level`, or none when the model cannot read it.
std::vector<Solution> SolverSolutions(const LevelData& level) {
    const std::string& scene = level.Scene.ScenePath();
    const Puzzle::ProjectFileReader read = [](const std::string& path) -> std::optional<std::string> {
        try {
            return engine::Project::ReadText(path);
        } catch (const engine::Error&) {
            return std::nullopt;
        }
    };
    const Puzzle::LevelReading reading =
        Puzzle::ReadLevel(read, scene, level.Height, LevelBuilder::GetLevelName(scene));
    if (!reading.faults.empty() || !reading.fileFaults.empty() || !reading.unreadable.empty()) return {};
    std::vector<Solution> solutions;
    for (const Puzzle::SearchLeaf& leaf : Puzzle::Search(reading.board).leaves)
        if (leaf.outcome.end == Puzzle::End::Won) solutions.push_back(Puzzle::Complete(reading.board, leaf.assignment));
    return solutions;
}

}  // namespace

std::vector<Solution> LevelSolutions(const BoardLayout& layout) {
    static std::map<std::string, std::vector<Solution>> found;
    const LevelData* level = LevelBuilder::CurrentLevelData();
    std::vector<Solution> solutions;
    if (level) {
        auto it = found.find(level->Scene.ScenePath());
        if (it == found.end()) it = found.emplace(level->Scene.ScenePath(), SolverSolutions(*level)).first;
        solutions = it->second;
    }
    if (solutions.empty()) {
        Solution designed = DesignedSolution(layout);
        if (!designed.empty()) solutions.push_back(std::move(designed));
    }
    return solutions;
}
