#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void Scene::AddRoot(GameObject* object) {
    object->GetTransform().siblingIndex_ = roots_.size();
    roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    std::size_t i = object->GetTransform().siblingIndex_;
    if (i >= roots_.size() || roots_[i] != object) {
        i = static_cast<std::size_t>(std::find(roots_.begin(), roots_.end(), object) - roots_.begin());
        if (i == roots_.size()) return;
    }
    roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i < roots_.size(); ++i) roots_[i]->GetTransform().siblingIndex_ = i;
}

}  // namespace engine
