/*
 * Turns the levels settings JSON into a list of scene and location names in file order. Both paths
 * of an entry are cut down to bare names by SceneName, since the report looks levels up by name.
 * Whatever goes wrong after the file is opened is caught in one place and thrown again with the
 * file's name in front.
 */
#include "app/report/level_catalogue.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"

namespace {

// "assets/levels/Level_3.scene" -> "Level_3", as the game names a level in its events.
std::string SceneName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    const std::string extension = ".scene";
    // The strict comparison leaves a file called just ".scene" whole instead of making its name
    // empty.
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        name.erase(name.size() - extension.size());
    }
    return name;
}

}  // namespace

std::vector<CatalogueLevel> ReadLevelCatalogue(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::Error("The level catalogue " + file.string() + " cannot be read; give it with --catalogue.");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, bad JSON comes back as a discarded value. It is tested inside
    // the try block so that it gets the same message frame as a missing field.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    std::vector<CatalogueLevel> levels;
    try {
        if (json.is_discarded()) throw engine::Error("it is not valid JSON");
        const nlohmann::json& list = json.at("fields").at("Levels");
        for (std::size_t i = 0; i < list.size(); ++i) {
            CatalogueLevel level;
            level.levelName = SceneName(list[i].at("Scene").at("path").get<std::string>());
            level.location = SceneName(list[i].at("Location").at("path").get<std::string>());
            // Counts from 0 in the order of the list.
            level.position = static_cast<std::int64_t>(i);
            levels.push_back(std::move(level));
        }
    } catch (const std::exception& error) {
        throw engine::Error("The level catalogue " + file.string() + " is not a levels settings file (" + error.what() +
                            ").");
    }
    return levels;
}
