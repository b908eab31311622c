#include "engine/physics/physics_shape.h"

namespace engine {

ShapeGeometry ShapeGeometry::Box(const glm::vec3& size, const glm::vec3& center) {
    ShapeGeometry g;
    g.kind = ShapeKind::Box;
    g.size = size;
    g.center = center;
    return g;
}

ShapeGeometry ShapeGeometry::Sphere(float radius, const glm::vec3& center) {
    ShapeGeometry g;
    g.kind = ShapeKind::Sphere;
    g.radius = radius;
    g.center = center;
    return g;
}

ShapeGeometry ShapeGeometry::Capsule(float radius, float height, const glm::vec3& center) {
    ShapeGeometry g;
    g.kind = ShapeKind::Capsule;
    g.radius = radius;
    g.height = height;
    g.center = center;
    return g;
}

}  // namespace engine
