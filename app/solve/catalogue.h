#pragma once
// The level catalogue as the solver reads it: the levels settings asset's
// entries in play order, without starting the engine.

#include <filesystem>
#include <string>
#include <vector>

namespace solve {

struct CatalogueLevel {
    int number = 0;            // 1-based play order; 0 for a level file outside the catalogue
    std::string name;          // the scene's name ("Level_7")
    std::string scene;         // project paths
    std::string location;
    int exitLimit = 0;         // the entry's Height
};

// Throws std::runtime_error naming the file when the asset cannot be read.
std::vector<CatalogueLevel> ReadCatalogue(const std::filesystem::path& projectRoot,
                                          const std::string& assetPath = "assets/settings/levels.asset");

// The scene name of a scene path: its last "/" part without ".scene".
std::string SceneName(const std::string& path);

}  // namespace solve
