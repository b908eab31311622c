#pragma once
// Bullet shapes for resolved world shapes, and the exact distance between two
// of them. Internal to the physics module.

#include <memory>

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <LinearMath/btTransform.h>
#include <glm/vec3.hpp>

#include "engine/physics/world_shape.h"

namespace engine {

// A new Bullet shape of the same kind and size as `shape`.
std::unique_ptr<btConvexInternalShape> MakeBulletShape(const WorldShape& shape);

// Where `shape` stands.
btTransform BulletTransform(const WorldShape& shape);

// The signed distance between two convex shapes: positive when apart,
// negative by the penetration depth when overlapping.
struct ShapeDistance {
    float distance = 0.0f;
    glm::vec3 normalOnB{0.0f, 1.0f, 0.0f};  // unit, from b towards a
    glm::vec3 pointOnB{0.0f};
};
ShapeDistance Distance(const btConvexShape& a, const btTransform& aTransform, const btConvexShape& b,
                       const btTransform& bTransform);

}  // namespace engine
