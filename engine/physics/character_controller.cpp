#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/world_pose.h"

namespace engine {

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

ShapeGeometry CharacterController::LocalGeometry() const { return ShapeGeometry::Capsule(radius_, height_); }

CharacterShape CharacterController::ScaledShape(const glm::vec3& scale) const {
    CharacterShape shape;
    shape.radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    shape.height = std::fabs(height_) * std::fabs(scale.y);
    shape.skinWidth = std::max(0.0f, skinWidth_);
    shape.minMoveDistance = std::max(0.0f, minMoveDistance_);
    return shape;
}

void CharacterController::EnterWorld(PhysicsService& service) {
    const WorldPose pose = WorldPoseOf(GetTransform());
    motion_ = std::make_unique<CharacterMotion>(service.World(), ShapePoseFor(pose).position, ScaledShape(pose.scale),
                                                GetGameObject().Layer(), Id(), GetGameObject().Id());
    // Room for a move's hits (the motion's list and this one trade places at
    // every move) and for the listeners they go to, kept from move to move.
    hits_.reserve(CharacterMotion::kMaxSlides);
    spareListeners_.reserve(std::max<std::size_t>(GetGameObject().Components().size(), kReservedListeners));
    placedAt_ = pose.position;
    SetShapeInWorld(motion_->ShapeIdInWorld());
}

void CharacterController::LeaveWorld(PhysicsService&) {
    motion_.reset();
    SetShapeInWorld(ShapeId{});
}

void CharacterController::SyncWithTransform(PhysicsService&) {
    const WorldPose pose = WorldPoseOf(GetTransform());
    const CharacterShape shape = ScaledShape(pose.scale);
    const CharacterShape& current = motion_->Shape();
    if (shape.radius != current.radius || shape.height != current.height || shape.skinWidth != current.skinWidth ||
        shape.minMoveDistance != current.minMoveDistance)
        motion_->SetShape(shape);
    if (motion_->Layer() != GetGameObject().Layer()) motion_->SetLayer(GetGameObject().Layer());
    // Only a transform moved by something else teleports the capsule; after a
    // Move the two agree by construction.
    if (pose.position != placedAt_) {
        motion_->SetCenter(ShapePoseFor(pose).position);
        placedAt_ = pose.position;
    }
}

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    if (!motion_) return CollisionFlags::None;
    // Nothing changed since the last sync or move (every change queues one) leaves the capsule as it is.
    if (SyncPending()) SyncWithTransform(*Service());
    const glm::vec3 before = motion_->Center();
    flags_ = motion_->Move(displacement);
    motion_->TakeHits(hits_);
    const glm::vec3 moved = motion_->Center() - before;

    Transform& transform = GetTransform();
    {
        // The capsule is where the transform goes: the physics sync has nothing to do for it.
        struct OwnChange {
            bool& on;
            ~OwnChange() { on = false; }
        } own{ownChange_};
        ownChange_ = true;
        transform.SetPosition(transform.Position() + moved);
    }
    placedAt_ = WorldPoseOf(transform).position;
    const float dt = Time::DeltaTime();
    velocity_ = dt > 0.0f ? moved / dt : glm::vec3(0.0f);

    std::vector<CharacterHit> hits;
    hits.swap(hits_);  // a listener may move this controller again
    const CollisionFlags flags = flags_;
    RaiseHits(hits);
    if (hits_.empty()) {  // the list (and its room) comes back for the next move
        hits.clear();
        hits_.swap(hits);
    }
    return flags;
}

void CharacterController::RaiseHits(std::vector<CharacterHit>& hits) {
    if (hits.empty()) return;
    PhysicsService* service = Service();
    // A snapshot: listeners may add or remove components. It is kept for the
    // next call while the engine's structure does not change (components come
    // and go only with it), with its room; a listener that moves this
    // controller again makes a list of its own.
    const std::uint64_t version = service ? service->Owner().StructureVersion() : 0;
    std::vector<Ref<Component>> listeners;
    listeners.swap(spareListeners_);
    const bool kept = version != 0 && version == listenersVersion_;
    listenersVersion_ = 0;
    if (!kept) {
        listeners.clear();
        const Component* transform = &GetTransform();  // takes no hits
        for (const auto& component : GetGameObject().Components())
            if (component.get() != transform && component->TakesControllerHits())
                listeners.emplace_back(component.get());
    }
    struct GiveBack {
        std::vector<Ref<Component>>& listeners;
        std::vector<Ref<Component>>& spare;
        std::uint64_t& spareVersion;
        std::uint64_t version;
        ~GiveBack() {
            spare.swap(listeners);
            spareVersion = version;
        }
    } giveBack{listeners, spareListeners_, listenersVersion_, version};
    if (listeners.empty()) return;
    for (const CharacterHit& hit : hits) {
        Collider* collider = service ? service->ColliderOf(hit.handle) : nullptr;
        if (!collider) continue;
        ControllerColliderHit record{this, collider, hit.point, hit.normal, hit.moveDirection, hit.moveLength};
        for (const Ref<Component>& ref : listeners) {
            Component* component = ref.Get();
            if (!component || !component->IsActiveAndEnabled()) continue;
            try {
                component->OnControllerColliderHit(record);
            } catch (...) {
                LogCurrentException(std::string(component->TypeName()) + ".OnControllerColliderHit of '" +
                                    component->ObjectName() + "'");
            }
        }
    }
}

void CharacterController::SetCenter(const glm::vec3& center) {
    center_ = center;
    if (motion_) motion_->SetCenter(ShapePoseFor(WorldPoseOf(GetTransform())).position);
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    Refresh();
}

void CharacterController::SetSkinWidth(float width) {
    skinWidth_ = width;
    Refresh();
}

void CharacterController::SetMinMoveDistance(float distance) {
    minMoveDistance_ = distance;
    Refresh();
}

void CharacterController::Reflect(FieldVisitor& visitor) {
    visitor.Field("center", center_);
    visitor.Field("radius", radius_);
    visitor.Field("height", height_);
    visitor.Field("skinWidth", skinWidth_);
    visitor.Field("minMoveDistance", minMoveDistance_);
}

}  // namespace engine
