#include "engine/data/instantiate.h"

#include <map>

#include "engine/base/errors.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/object_builder.h"

namespace engine {
namespace {

// Puts a freshly cloned template into the world; it wakes if active.
void Place(GameObject& clone, Transform* parent, bool worldPositionStays) {
    if (parent) {
        clone.GetTransform().SetParent(parent, worldPositionStays);
        return;
    }
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) throw NotSupportedError("Instantiate needs a loaded scene to put the clone in.");
    SceneManager::MoveGameObjectToScene(clone, *scene);
    ComponentLifecycle::ActivateTree(clone);
}

GameObject& CloneAtWorldPose(const GameObject& original, std::map<ObjectId, Object*>& remap) {
    GameObject& clone = CloneTree(original, remap);
    // A template root has no parent: its local values are its world pose.
    const Transform& from = original.GetTransform();
    clone.GetTransform().SetLocalPosition(from.Position());
    clone.GetTransform().SetLocalRotation(from.Rotation());
    clone.GetTransform().SetLocalScale(from.LossyScale());
    return clone;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    std::map<ObjectId, Object*> remap;
    GameObject& clone = (!parent || worldPositionStays) ? CloneAtWorldPose(original, remap) : CloneTree(original, remap);
    Place(clone, parent, worldPositionStays);
    return clone;
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    std::map<ObjectId, Object*> remap;
    GameObject& clone = CloneAtWorldPose(original, remap);
    clone.GetTransform().SetLocalPosition(position);
    clone.GetTransform().SetLocalRotation(rotation);
    Place(clone, parent, true);
    return clone;
}

Object* detail::InstantiateAndFind(const GameObject& root, const Object& original, Transform* parent,
                                   bool worldPositionStays) {
    std::map<ObjectId, Object*> remap;
    GameObject& clone = (!parent || worldPositionStays) ? CloneAtWorldPose(root, remap) : CloneTree(root, remap);
    Object* counterpart = remap.at(original.Id());
    Place(clone, parent, worldPositionStays);
    return counterpart;
}

}  // namespace engine
