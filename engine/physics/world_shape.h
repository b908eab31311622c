#pragma once
// A shape resolved into world space: the geometry with the pose's scale,
// rotation and translation applied. Internal to the physics module.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_shape.h"

namespace engine {

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // unit length
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float halfSegment = 0.5f;     // capsule: half the length of its core segment (local y)

    // Same size and kind (the pose may differ).
    bool SameSize(const WorldShape& other) const;
};

// Sizes never go below a small positive minimum, so degenerate geometry still
// gives a valid shape.
WorldShape ResolveShape(const ShapeGeometry& geometry, const ShapePose& pose);

// Analytic ray test against a unit direction. True when the ray enters the
// shape at a distance in [0, maxDistance]; a ray whose origin is inside the
// shape never hits it.
bool IntersectRay(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  float& distance, glm::vec3& normal);

}  // namespace engine
