#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(GameObject* object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

}  // namespace engine
