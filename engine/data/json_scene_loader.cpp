#include "engine/data/json_scene_loader.h"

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
    for (const std::string& path : Project::ListFiles("assets", kExtension)) {
        auto slash = path.find_last_of('/');
        std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
        std::string name = file.substr(0, file.size() - kExtension.size());
        byPath_.emplace(path, path);
        if (!byName_.emplace(name, path).second)
            Log::Warning("Two scenes are named '" + name + "'; by name, " + byName_[name] + " is loaded, not " + path);
    }
}

std::string JsonSceneLoader::ResolveScenePath(std::string_view nameOrPath) {
    if (!scanned_) Scan();
    if (auto it = byPath_.find(nameOrPath); it != byPath_.end()) return it->second;
    if (auto it = byName_.find(nameOrPath); it != byName_.end()) return it->second;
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
