#include "engine/data/json_scene_loader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/data/data_error.h"
#include "engine/data/object_builder.h"
#include "engine/data/parsed_files.h"
#include "engine/data/project.h"

namespace engine {

void JsonSceneLoader::Scan() {
    scanned_ = true;
    // One sorted list and one sorted name table (no tree of strings): a
    // catalogue of thousands of levels costs little more than listing them.
    paths_ = Project::ListFiles("assets", kExtension);
    names_.clear();
    names_.reserve(paths_.size());
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const std::string_view path = paths_[i];
        const auto slash = path.find_last_of('/');
        const std::string_view file = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
        names_.emplace_back(file.substr(0, file.size() - kExtension.size()), static_cast<std::uint32_t>(i));
    }
    std::sort(names_.begin(), names_.end());
    for (std::size_t i = 1; i < names_.size(); ++i) {
        if (names_[i].first != names_[i - 1].first) continue;
        const std::string name(names_[i].first);
        std::size_t first = i - 1;
        while (first > 0 && names_[first - 1].first == names_[i].first) --first;
        Log::Warning("Two scenes are named '" + name + "'; by name, " + paths_[names_[first].second] + " is loaded, not " +
                     paths_[names_[i].second]);
    }
}

std::string JsonSceneLoader::ResolveScenePath(std::string_view nameOrPath) {
    if (!scanned_) Scan();
    if (std::binary_search(paths_.begin(), paths_.end(), nameOrPath)) return std::string(nameOrPath);
    const auto it = std::lower_bound(names_.begin(), names_.end(), nameOrPath,
                                     [](const std::pair<std::string_view, std::uint32_t>& entry, std::string_view name) {
                                         return entry.first < name;
                                     });
    if (it != names_.end() && it->first == nameOrPath) return paths_[it->second];
    return {};
}

namespace {

// Pass 1 and 2 of a scene file into `builder`; throws DataError.
void BuildSceneFile(const std::string& path, ObjectBuilder& builder) {
    // Parsed once per run; every load builds its objects afresh from the kept document.
    const std::shared_ptr<const nlohmann::json> document = ParsedFiles::Get(path);
    const nlohmann::json& root = *document;
    if (!root.is_object()) throw DataError(path, "", "a scene file is a JSON object");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects") throw DataError(path, "/" + it.key(), "unknown key '" + it.key() + "'");
    if (!root.contains("objects")) throw DataError(path, "/objects", "expected an array of objects");
    const auto& objects = root["objects"];
    if (!objects.is_array()) throw DataError(path, "/objects", "expected an array of objects");

    for (std::size_t i = 0; i < objects.size(); ++i) builder.Build(objects[i], "/objects/" + std::to_string(i), nullptr);
    builder.ApplyFields();
}

}  // namespace

void JsonSceneLoader::LoadSceneContent(const std::string& path, Scene& scene) {
    ObjectBuilder builder(path);
    BuildSceneFile(path, builder);
    for (GameObject* root : builder.Release()) SceneManager::MoveGameObjectToScene(*root, scene);
}

void JsonSceneLoader::CheckSceneFile(const std::string& path) {
    ObjectBuilder builder(path);  // destroys what it built when it goes
    BuildSceneFile(path, builder);
}

}  // namespace engine
