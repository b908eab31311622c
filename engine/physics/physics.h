#pragma once
// Physics: the game's view of the current engine's physics world: ray casts
// against colliders, the global settings, and the layer collision matrix.
// Queries see the colliders as of the last physics sync (each fixed step), or
// as of now when AutoSyncTransforms is on; colliders enabled since are seen
// at once. Main thread only.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ray.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t DefaultRaycastLayers = kDefaultRaycastLayers;
    static constexpr std::uint32_t AllLayers = kAllLayers;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The closest collider the ray enters within maxDistance on the layers of
    // layerMask. A ray starting inside a collider does not hit that collider.
    // On a hit fills `hitInfo` and returns true; otherwise leaves it alone.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                        float maxDistance = kInfinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = DefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Every collider the ray enters, closest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::UseGlobal);

    // The same along a Ray (a camera's screen-point ray, say).
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        std::uint32_t layerMask = DefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::UseGlobal);

    // Whether ray casts that leave it to the global setting hit triggers. True unless set.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Whether colliders on the two layers pass through each other (no
    // contacts, no trigger overlaps, no controller stops). Throws Error for a
    // layer outside 0..31.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Moves every collider to its transform now, instead of at the next fixed step.
    static void SyncTransforms();
    // Whether every query syncs first. False unless set (per engine).
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
};

}  // namespace engine
