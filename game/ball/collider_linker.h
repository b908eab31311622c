#pragma once
// ColliderLinker: marks the colliders on an auxiliary scene object (a trigger
// volume on its own layer, the builder's input collider) as standing for
// another object, usually the block they belong to. Every contact and ray-cast
// hit that the ball and the builder receive is resolved through it first.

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
    // The object that the colliders on this object stand for (set in the editor).
    engine::Ref<engine::Transform> LinkTo;

    // The transform a collider stands for: the LinkTo of a ColliderLinker on
    // the collider's own object, otherwise the collider's own transform.
    // nullptr only when that linker's LinkTo is empty or destroyed.
    static engine::Transform* GetColliderTransform(const engine::Collider& collider);
    // The same for the object that a contact record says was hit.
    static engine::Transform* GetCollisionTransform(const engine::Collision& collision);

    void Reflect(engine::FieldVisitor& v) override;

private:
    static engine::Transform* Resolve(engine::Transform& hit);
};
