#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    Refresh();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void SphereCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center_);
    visitor.Field("radius", radius_);
}

}  // namespace engine
