#include "engine/physics/capsule_collider.h"

#include <glm/gtc/constants.hpp>

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    Refresh();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Refresh();
}

void CapsuleCollider::SetDirection(Axis direction) {
    direction_ = direction;
    Refresh();
}

glm::quat CapsuleCollider::AxisRotation() const {
    // The world's capsules lie along their own y; these turn y onto x or z.
    switch (direction_) {
        case Axis::X: return glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 0, 1));
        case Axis::Z: return glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
        case Axis::Y: break;
    }
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center_);
    visitor.Field("radius", radius_);
    visitor.Field("height", height_);
    visitor.Field("direction", direction_);
}

}  // namespace engine
