#include "app/solve/catalogue.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace solve {

std::vector<CatalogueLevel> ReadCatalogue(const std::filesystem::path& projectRoot, const std::string& assetPath) {
    std::ifstream in(projectRoot / assetPath);
    if (!in) throw std::runtime_error(assetPath + ": cannot be read");
    std::vector<CatalogueLevel> levels;
    try {
        const nlohmann::json asset = nlohmann::json::parse(in);
        int number = 0;
        for (const auto& entry : asset.at("fields").at("Levels")) {
            CatalogueLevel level;
            level.number = ++number;
            level.scene = entry.at("Scene").at("path").get<std::string>();
            level.location = entry.at("Location").at("path").get<std::string>();
            level.exitLimit = entry.value("Height", 0);
            level.name = SceneName(level.scene);
            levels.push_back(level);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(assetPath + ": " + e.what());
    }
    return levels;
}

std::string SceneName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".scene") == 0) name.resize(name.size() - 6);
    return name;
}

}  // namespace solve
