#pragma once
// Instantiate: clones an object's hierarchy (a scene object or a prefab
// template) with every component and reflected field. References inside the
// cloned hierarchy point to the clones; references outside it are kept. The
// clone's components wake (Awake, OnEnable) before Instantiate returns, if the
// clone is active. Component types must be registered with TypeRegistry.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

namespace engine {

// Without a parent the clone is a root of the active scene at the original's
// world pose. With a parent it keeps the original's local values (UI
// placement) unless worldPositionStays is set.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
// At a world position and rotation, under `parent` if given.
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Clones the component's GameObject and returns the clone's matching component.
template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false);

namespace detail {
// The clone's counterpart of `original` after cloning `root`.
Object* InstantiateAndFind(const GameObject& root, const Object& original, Transform* parent, bool worldPositionStays);
}  // namespace detail

template <class T>
T& Instantiate(const T& component, Transform* parent, bool worldPositionStays) {
    return *static_cast<T*>(dynamic_cast<T*>(
        detail::InstantiateAndFind(component.GetGameObject(), component, parent, worldPositionStays)));
}

}  // namespace engine
