#pragma once
// Reads a level scene into the board model, and checks the level.
//
// The scene is the game's own file: prefab instances of ground cells, blocks
// and the ball, possibly inside groups. The reader follows the game's level
// preparation: the level's buildable blocks in PreferredPosition order (ties
// in scene order), each matched with the cell under it; a block on a cell
// below z = -10 (the reserve area) is offered without a snap point.
//
// Board faults (`faults`) make the level unplayable although its files load;
// the game refuses them at load:
//   * two blocks on one cell (once one is built, its input collider covers
//     the other snap point, so the board could never be filled);
//   * a buildable block on no cell and not in the reserve area;
//   * no exit limit (0 reads as "the first exit loses");
//   * a snap point that cannot take every panel entry whole: it stands on
//     the ball's cell or under a fixed tube's body, or an entry built on it
//     would reach off the board or over a block, the ball or another snap
//     point (any entry may be built on any snap point).
// File faults (`fileFaults`): the scene cannot be read or parsed, or names a
// prefab that does not exist. The game's scene loading reports these itself.
// Model problems (`unreadable`) are boards the model cannot represent (a
// block off the 5-unit grid or turned by other than quarter turns, a tube of
// a shape it does not know, no ball); the game may play them, the solver cannot.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/board/board.h"

namespace Puzzle {

struct LevelReading {
    Board board;
    std::vector<std::string> faults;
    std::vector<std::string> fileFaults;
    std::vector<std::string> unreadable;
};

// The text of a project file, or nothing when it cannot be read.
using ProjectFileReader = std::function<std::optional<std::string>(const std::string& projectPath)>;
// The parsed document of a project file, or null when it cannot be read or
// is not JSON, with `error` saying why ("cannot be read", "is not valid JSON
// (...)"). For callers that keep parsed files between readings.
using ProjectDocumentReader =
    std::function<std::shared_ptr<const nlohmann::json>(const std::string& projectPath, std::string& error)>;

// `scenePath` is a project path; `name` names the level in messages. Never
// throws: a file that cannot be read or parsed is a fault.
LevelReading ReadLevel(const ProjectFileReader& read, const std::string& scenePath, int exitLimit,
                       const std::string& name);
// The same, over parsed documents.
LevelReading ReadLevel(const ProjectDocumentReader& read, const std::string& scenePath, int exitLimit,
                       const std::string& name);
// The same, reading the files under `projectRoot`.
LevelReading ReadLevel(const std::filesystem::path& projectRoot, const std::string& scenePath, int exitLimit,
                       const std::string& name);

// Board and file faults as one message: "<name>: <fault>; <fault>".
std::string FaultMessage(const LevelReading& reading);
// Board faults only, in the same form.
std::string BoardFaultMessage(const LevelReading& reading);

}  // namespace Puzzle
