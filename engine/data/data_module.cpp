#include "engine/data/data_module.h"

#include <memory>

#include "engine/core/scene_manager.h"
#include "engine/data/json_scene_loader.h"

namespace engine {

void InstallDataLoading() { SceneManager::SetContentLoader(std::make_unique<JsonSceneLoader>()); }

}  // namespace engine
