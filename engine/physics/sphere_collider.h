#pragma once
// SphereCollider: a sphere around `center`; its radius grows with the largest
// axis of the transform's scale.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
    DEFLECT_COMPONENT(SphereCollider)
public:
    const glm::vec3& Center() const noexcept { return center_; }
    void SetCenter(const glm::vec3& center);
    // 0.5 unless set.
    float Radius() const noexcept { return radius_; }
    void SetRadius(float radius);

    // "isTrigger", "center", "radius".
    void Reflect(FieldVisitor& visitor) override;

protected:
    glm::vec3 LocalCenter() const override { return center_; }
    ShapeGeometry LocalGeometry() const override { return ShapeGeometry::Sphere(radius_); }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
