#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    Refresh();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    Refresh();
}

void BoxCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center_);
    visitor.Field("size", size_);
}

}  // namespace engine
