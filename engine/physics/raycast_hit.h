#pragma once
// RaycastHit: where a ray cast through Physics met a collider.

#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit surface normal, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin
    Ref<Collider> collider;  // set in every reported hit; reads empty once that collider is destroyed

    // The hit collider's transform. Throws NullReferenceError once the collider is gone.
    Transform& GetTransform() const;
};

}  // namespace engine
