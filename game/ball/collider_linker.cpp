#include "game/ball/collider_linker.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

engine::Transform* ColliderLinker::GetColliderTransform(const engine::Collider& collider) {
    return Resolve(collider.GetTransform());
}

engine::Transform* ColliderLinker::GetCollisionTransform(const engine::Collision& collision) {
    return Resolve(collision.GetTransform());
}

engine::Transform* ColliderLinker::Resolve(engine::Transform& hit) {
    if (const auto* linker = hit.GetGameObject().GetComponent<ColliderLinker>()) return linker->LinkTo.Get();
    return &hit;
}

void ColliderLinker::Reflect(engine::FieldVisitor& v) { v.Field("LinkTo", LinkTo); }
