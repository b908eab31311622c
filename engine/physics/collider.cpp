#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/world_pose.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Refresh();
}

void Collider::Reflect(FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger_);
    // A reader may have changed any field: the next sync takes them over.
    if (service_) service_->MarkForSync(*this);
}

void Collider::OnEnable() {
    service_ = &PhysicsService::Current();
    service_->Register(*this);
    EnterWorld(*service_);
    WatchTransformAndLayer(true);
}

void Collider::OnDisable() {
    WatchTransformAndLayer(false);
    if (!service_) return;
    LeaveWorld(*service_);
    service_->Unregister(*this);
    service_ = nullptr;
}

void Collider::OnTransformOrLayerChanged() {
    if (service_ && !ownChange_) service_->MarkForSync(*this);
}

void Collider::Refresh() {
    if (service_) SyncWithTransform(*service_);
}

ShapePose Collider::ShapePoseFor(const WorldPose& pose) const {
    const glm::quat axis = AxisRotation();
    ShapePose shape;
    shape.position = pose.position + pose.rotation * (LocalCenter() * pose.scale);
    shape.rotation = pose.rotation * axis;
    shape.scale = glm::abs(glm::conjugate(axis) * pose.scale);
    return shape;
}

void Collider::EnterWorld(PhysicsService& service) {
    ShapeDesc desc;
    desc.geometry = LocalGeometry();
    const WorldPose pose = WorldPoseOf(GetTransform());
    desc.pose = ShapePoseFor(pose);
    synced_ = PoseSource{pose.position, pose.scale, LocalCenter(), pose.rotation, AxisRotation()};
    desc.layer = GetGameObject().Layer();
    desc.trigger = isTrigger_;
    desc.handle = Id();
    desc.owner = GetGameObject().Id();
    shape_ = service.World().CreateShape(desc);
}

void Collider::LeaveWorld(PhysicsService& service) {
    service.World().DestroyShape(shape_);
    shape_ = ShapeId{};
}

void Collider::SyncWithTransform(PhysicsService& service) {
    PhysicsWorld& world = service.World();
    const WorldPose pose = WorldPoseOf(GetTransform());
    const PoseSource source{pose.position, pose.scale, LocalCenter(), pose.rotation, AxisRotation()};
    if (!(source == synced_)) {
        world.SetPose(shape_, ShapePoseFor(pose));
        synced_ = source;
    }
    world.SetGeometry(shape_, LocalGeometry());
    world.SetLayer(shape_, GetGameObject().Layer());
    world.SetTrigger(shape_, isTrigger_);
}

}  // namespace engine
