#pragma once
// CapsuleCollider: a capsule around `center` along one of the object's local
// axes. Its height grows with the scale along that axis, its radius with the
// larger scale of the other two.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    DEFLECT_COMPONENT(CapsuleCollider)
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    const glm::vec3& Center() const noexcept { return center_; }
    void SetCenter(const glm::vec3& center);
    // 0.5 unless set.
    float Radius() const noexcept { return radius_; }
    void SetRadius(float radius);
    // Total length, both caps included; 2 unless set. Below twice the radius it is a sphere.
    float Height() const noexcept { return height_; }
    void SetHeight(float height);
    // The local axis it lies along; Y unless set.
    Axis Direction() const noexcept { return direction_; }
    void SetDirection(Axis direction);

    // "isTrigger", "center", "radius", "height", "direction" (0, 1, 2 for x, y, z).
    void Reflect(FieldVisitor& visitor) override;

protected:
    glm::vec3 LocalCenter() const override { return center_; }
    ShapeGeometry LocalGeometry() const override { return ShapeGeometry::Capsule(radius_, height_); }
    glm::quat AxisRotation() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
