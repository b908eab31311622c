#pragma once
// Bullet shapes for resolved world shapes, and the distance between two of
// them. Internal to the physics module.

#include <memory>

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <LinearMath/btTransform.h>
#include <glm/vec3.hpp>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_distance.h"
#include "engine/physics/world_shape.h"

namespace engine {

// A new Bullet shape of the same kind and size as `shape`.
std::unique_ptr<btConvexInternalShape> MakeBulletShape(const WorldShape& shape);

// Where a shape that is not turned stands, its centre at `center`.
inline btTransform AlignedTransform(const glm::vec3& center) {
    return btTransform(btMatrix3x3::getIdentity(), ToBullet(center));
}

// Where `shape` stands.
inline btTransform BulletTransform(const WorldShape& shape) {
    return shape.aligned ? AlignedTransform(shape.center) : ToBullet(shape.rotation, shape.center);
}

// The signed distance between two shapes (see ShapeDistance): in closed
// form where there is one, otherwise by GJK and EPA on their Bullet shapes.
ShapeDistance Distance(const WorldShape& a, const btConvexShape& aShape, const WorldShape& b,
                       const btConvexShape& bShape);

}  // namespace engine
