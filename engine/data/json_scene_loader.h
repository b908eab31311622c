#pragma once
// Scene files: every "*.scene" file under `assets/` is a scene named after
// the file ("assets/levels/Level_1.scene" is "Level_1"). Content:
//   {"objects": [ <object descriptions, see object_builder.h> ]}
// A bad file loads nothing and reports one DataError (file, JSON pointer, reason).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scene_manager.h"

namespace engine {

class JsonSceneLoader final : public SceneContentLoader {
public:
    static constexpr std::string_view kExtension = ".scene";

    std::string ResolveScenePath(std::string_view nameOrPath) override;
    void LoadSceneContent(const std::string& path, Scene& scene) override;
    // Reads and builds the scene file's objects as loading does, then destroys
    // them: no scene, no lifecycle calls. Throws the DataError a load would.
    static void CheckSceneFile(const std::string& path);

private:
    void Scan();
    bool scanned_ = false;
    // Every scene file's project path, sorted; and (name, index into paths_),
    // sorted by name and then path: the first of a name is the one it loads.
    std::vector<std::string> paths_;
    std::vector<std::pair<std::string_view, std::uint32_t>> names_;
};

}  // namespace engine
