// The accessors of the records that physics hands to game code.

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

GameObject& Collision::GetGameObject() const { return collider_->GetGameObject(); }
Transform& Collision::GetTransform() const { return collider_->GetTransform(); }

GameObject& ControllerColliderHit::GetGameObject() const { return collider->GetGameObject(); }
Transform& ControllerColliderHit::GetTransform() const { return collider->GetTransform(); }

Transform& RaycastHit::GetTransform() const { return collider->GetTransform(); }

}  // namespace engine
