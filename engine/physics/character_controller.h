#pragma once
// CharacterController: moves its object by collide-and-slide. Move sweeps an
// upright capsule (around `center`, sized by the transform's scale) against
// the solid colliders of the layers its object's layer collides with, stops
// `skinWidth` short of them and slides along them, then tells the
// components of its object about each collider met
// (OnControllerColliderHit). Triggers never stop it, but its capsule enters
// them like any collider. Moving the transform directly teleports the capsule
// at the next physics sync or Move.

#include <memory>
#include <vector>

#include "engine/physics/character_motion.h"
#include "engine/physics/collider.h"

namespace engine {

class CharacterController : public Collider {
    DEFLECT_COMPONENT(CharacterController)
public:
    CharacterController();
    ~CharacterController() override;

    // Moves by `displacement` (world units, not scaled by time) and returns
    // the sides that met something. A disabled or inactive controller, or a
    // move shorter than MinMoveDistance, does not move and returns None.
    CollisionFlags Move(const glm::vec3& displacement);

    // The sides touched by the last move.
    CollisionFlags Flags() const noexcept { return flags_; }
    // The last move met something below.
    bool IsGrounded() const noexcept { return HasFlag(flags_, CollisionFlags::Below); }
    // The last move's displacement, as made, over the time step it was made in.
    const glm::vec3& Velocity() const noexcept { return velocity_; }

    const glm::vec3& Center() const noexcept { return center_; }
    void SetCenter(const glm::vec3& center);
    // 0.5 unless set.
    float Radius() const noexcept { return radius_; }
    void SetRadius(float radius);
    // Total, caps included; 2 unless set.
    float Height() const noexcept { return height_; }
    void SetHeight(float height);
    // 0.08 unless set.
    float SkinWidth() const noexcept { return skinWidth_; }
    void SetSkinWidth(float width);
    // 0.001 unless set.
    float MinMoveDistance() const noexcept { return minMoveDistance_; }
    void SetMinMoveDistance(float distance);

    // "center", "radius", "height", "skinWidth", "minMoveDistance". A
    // controller is never a trigger; it stores no trigger flag.
    void Reflect(FieldVisitor& visitor) override;

protected:
    glm::vec3 LocalCenter() const override { return center_; }
    ShapeGeometry LocalGeometry() const override;
    void EnterWorld(PhysicsService& service) override;
    void LeaveWorld(PhysicsService& service) override;
    void SyncWithTransform(PhysicsService& service) override;

private:
    CharacterShape ScaledShape(const glm::vec3& scale) const;
    void RaiseHits(std::vector<CharacterHit>& hits);

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;

    std::unique_ptr<CharacterMotion> motion_;
    std::vector<CharacterHit> hits_;
    static constexpr std::size_t kReservedListeners = 8;
    std::vector<Ref<Component>> spareListeners_;
    // The engine's structure version spareListeners_ was taken at (0: it holds no snapshot).
    std::uint64_t listenersVersion_ = 0;
    glm::vec3 placedAt_{0.0f};  // the transform's world position the capsule was last placed for
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
