#pragma once
// BoxCollider: a box of `size` around `center`, in the object's local space.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    DEFLECT_COMPONENT(BoxCollider)
public:
    const glm::vec3& Center() const noexcept { return center_; }
    void SetCenter(const glm::vec3& center);
    // Full edge lengths before the transform's scale; (1, 1, 1) unless set.
    const glm::vec3& Size() const noexcept { return size_; }
    void SetSize(const glm::vec3& size);

    // "isTrigger", "center", "size".
    void Reflect(FieldVisitor& visitor) override;

protected:
    glm::vec3 LocalCenter() const override { return center_; }
    ShapeGeometry LocalGeometry() const override { return ShapeGeometry::Box(size_); }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
