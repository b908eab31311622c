#pragma once
// The project folder: the folder that holds `assets/`. Every data path in the
// game is a project path: relative to it, with "/" separators
// ("assets/levels/Level_1.scene").
//
// Found, in this order: SetRoot(); the DEFLECT_PROJECT_DIR environment
// variable; the nearest folder holding `assets/` above the working directory;
// the nearest one above the executable.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Project {
public:
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);

    static std::filesystem::path Resolve(std::string_view projectPath);
    // The whole file; throws DataError (file, "", reason) when it cannot be read.
    static std::string ReadText(std::string_view projectPath);
    // At most `maxBytes` from the start of the file, and the whole file's size
    // in `fileSize`; throws as ReadText.
    static std::string ReadStart(std::string_view projectPath, std::size_t maxBytes, std::uintmax_t& fileSize);
    // Project paths of the files under `folder` (a project path) whose names end
    // with `extension`, sorted; empty when the folder does not exist.
    static std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension);
};

}  // namespace engine
