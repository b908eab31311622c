#pragma once
// Collider: the base of every component that gives its object a shape in the
// engine's physics world. The shape exists while the component is active and
// enabled (on an active object, not a template) and follows its transform,
// scale included, and its object's layer at each physics sync. Only colliders
// whose pose or layer changed since the last sync are synced (they watch their
// transform); a changed shape or trigger flag goes to the world at once.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_shape.h"

namespace engine {

class PhysicsService;
struct WorldPose;

class Collider : public Component {
public:
    // A trigger reports overlaps (OnTriggerEnter) and stops nothing; a solid
    // collider stops character controllers and reports contacts (OnCollisionEnter).
    bool IsTrigger() const noexcept { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    void Reflect(FieldVisitor& visitor) override;

    // The collider's shape in the world while it is active and enabled; unset otherwise.
    ShapeId ShapeInWorld() const noexcept { return shape_; }

protected:
    Collider() = default;

    // The shape in the object's local space: its centre, and its sizes before the transform's scale.
    virtual glm::vec3 LocalCenter() const = 0;
    virtual ShapeGeometry LocalGeometry() const = 0;
    // Turns the shape's own axes within the object (a capsule lying along x or z).
    virtual glm::quat AxisRotation() const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

    // Applies a changed field to the world at once (otherwise the next sync does).
    void Refresh();
    // The shape's pose for a given world pose of the transform.
    ShapePose ShapePoseFor(const WorldPose& pose) const;

    // How the collider is present in the world; the character controller
    // replaces them (it keeps a moving capsule instead of a plain shape).
    virtual void EnterWorld(PhysicsService& service);
    virtual void LeaveWorld(PhysicsService& service);
    virtual void SyncWithTransform(PhysicsService& service);

    PhysicsService* Service() const noexcept { return service_; }
    void SetShapeInWorld(ShapeId shape) noexcept { shape_ = shape; }

    // While on, a change of the object's transform or layer is the collider's
    // own doing (a controller placing its transform after a move): it is in
    // sync already, so no sync is queued for it. Other watchers are told as ever.
    bool ownChange_ = false;
    // A change of the transform, the layer or a field is waiting for the physics sync.
    bool SyncPending() const noexcept { return syncPending_; }

private:
    friend class PhysicsService;

    void OnEnable() final;
    void OnDisable() final;
    void OnTransformOrLayerChanged() final;

    PhysicsService* service_ = nullptr;
    ShapeId shape_;
    // What the shape's pose was last made from; the same again needs no new pose.
    struct PoseSource {
        glm::vec3 position, scale, center;
        glm::quat rotation, axis;
        friend bool operator==(const PoseSource&, const PoseSource&) = default;
    };
    PoseSource synced_{};
    std::size_t registryIndex_ = 0;
    bool isTrigger_ = false;
    bool syncPending_ = false;  // in the service's list of colliders to sync
};

}  // namespace engine
