#pragma once
// ColliderLinker: marks the colliders on an auxiliary object as standing for
// another object (LinkTo). Every ray-cast hit and contact that the ball and
// the Builder receive is resolved through it first.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

class ColliderLinker : public engine::Component {
    DEFLECT_COMPONENT(ColliderLinker)
public:
    // The object the colliders on this object stand for.
    engine::Ref<engine::Transform> LinkTo;

    // The transform `collider` stands for: the LinkTo of a ColliderLinker on
    // the collider's own object, otherwise the collider's own transform.
    // nullptr when that linker's LinkTo is empty or destroyed.
    static engine::Transform* GetColliderTransform(const engine::Collider& collider);
    // The same for the object that a contact record reports as hit.
    static engine::Transform* GetCollisionTransform(const engine::Collision& collision);

    // "LinkTo".
    void Reflect(engine::FieldVisitor& v) override;
};
