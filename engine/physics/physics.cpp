#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/physics_settings.h"

namespace engine {
namespace {

PhysicsService& Ready() {
    PhysicsService& service = PhysicsService::Current();
    if (service.AutoSyncTransforms()) service.SyncTransforms();
    return service;
}

// A world hit as a game hit; false if its collider is already gone.
bool ToGameHit(const PhysicsService& service, const RayHit& hit, RaycastHit& out) {
    Collider* collider = service.ColliderOf(hit.handle);
    if (!collider) return false;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.collider = Ref<Collider>(collider);
    return true;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance,
                      std::uint32_t layerMask, TriggerQuery triggers) {
    PhysicsService& service = Ready();
    const std::optional<RayHit> hit = service.World().Raycast(origin, direction, maxDistance, layerMask, triggers);
    return hit && ToGameHit(service, *hit, hitInfo);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      TriggerQuery triggers) {
    return Ready().World().Raycast(origin, direction, maxDistance, layerMask, triggers).has_value();
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, TriggerQuery triggers) {
    PhysicsService& service = Ready();
    std::vector<RaycastHit> hits;
    for (const RayHit& hit : service.World().RaycastAll(origin, direction, maxDistance, layerMask, triggers)) {
        RaycastHit game;
        if (ToGameHit(service, hit, game)) hits.push_back(game);
    }
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, std::uint32_t layerMask,
                      TriggerQuery triggers) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, TriggerQuery triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            TriggerQuery triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::QueriesHitTriggers() { return PhysicsSettings::QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSettings::SetQueriesHitTriggers(hit); }

glm::vec3 Physics::Gravity() { return PhysicsSettings::Gravity(); }
void Physics::SetGravity(const glm::vec3& gravity) { PhysicsSettings::SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsSettings::CollisionMatrix().SetCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsSettings::CollisionMatrix().Collide(layerA, layerB);
}

void Physics::SyncTransforms() { PhysicsService::Current().SyncTransforms(); }
bool Physics::AutoSyncTransforms() { return PhysicsService::Current().AutoSyncTransforms(); }
void Physics::SetAutoSyncTransforms(bool sync) { PhysicsService::Current().SetAutoSyncTransforms(sync); }

}  // namespace engine
