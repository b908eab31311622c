#pragma once
// Scene files: every "*.scene" file under `assets/` is a scene named after
// the file ("assets/levels/Level_1.scene" is "Level_1"). Content:
//   {"objects": [ <object descriptions, see object_builder.h> ]}
// A bad file loads nothing and reports one DataError (file, JSON pointer, reason).

#include <map>
#include <string>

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
    std::map<std::string, std::string, std::less<>> byName_;
    std::map<std::string, std::string, std::less<>> byPath_;
};

}  // namespace engine
