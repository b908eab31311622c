#include "game/ball/collider_linker.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace {

engine::Transform* Resolve(engine::Transform& hit) {
    if (const auto* linker = hit.GetGameObject().GetComponent<ColliderLinker>()) return linker->LinkTo.Get();
    return &hit;
}

}  // namespace

engine::Transform* ColliderLinker::GetColliderTransform(const engine::Collider& collider) {
    return Resolve(collider.GetTransform());
}

engine::Transform* ColliderLinker::GetCollisionTransform(const engine::Collision& collision) {
    return Resolve(collision.GetTransform());
}

void ColliderLinker::Reflect(engine::FieldVisitor& v) {
    v.Field("LinkTo", LinkTo);
}
