#pragma once
// The questions a PhysicsWorld answers and the records it answers with.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/layers.h"
#include "engine/physics/physics_shape.h"

namespace engine {

// Whether a ray cast reports trigger shapes.
enum class TriggerQuery {
    UseGlobal,  // as PhysicsSettings::QueriesHitTriggers() says at the time of the cast
    Ignore,
    Hit,
};

// Every layer but "Ignore Raycast".
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << Layers::kIgnoreRaycast);
inline constexpr std::uint32_t kAllLayers = ~0u;

// Where a ray enters a shape. A ray that starts inside a shape does not hit it.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit surface normal at the point, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin to the point
    ShapeId shape;
    std::uint64_t handle = 0;
};

// Which solid shapes a sweep or an overlap test considers. Triggers never count.
struct SweepFilter {
    std::uint32_t layerMask = kAllLayers;
    ShapeId ignore;                // typically the moving shape itself
    std::uint64_t ignoreOwner = 0;  // 0 ignores no owner
};

// The first solid shape met by a swept shape.
struct SweepHit {
    float fraction = 1.0f;   // of the displacement travelled before contact, 0..1
    float distance = 0.0f;   // fraction times the displacement's length
    glm::vec3 point{0.0f};   // the contact point on the hit shape
    glm::vec3 normal{0.0f};  // unit normal of the hit surface, against the motion
    ShapeId shape;
    std::uint64_t handle = 0;
};

// A solid shape that overlaps a query shape.
struct Penetration {
    ShapeId shape;
    std::uint64_t handle = 0;
    glm::vec3 normal{0.0f};  // unit direction that moves the query shape out
    float depth = 0.0f;      // how far along `normal` it must move to touch only
};

// A pair of shapes that began to overlap (a trigger among them) or to touch
// (both solid) during the last fixed step.
struct ContactEvent {
    enum class Kind { TriggerEnter, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    ShapeId a, b;
    std::uint64_t handleA = 0, handleB = 0;
    glm::vec3 point{0.0f};   // a contact point on b's surface
    glm::vec3 normal{0.0f};  // unit normal pointing from b towards a
    float distance = 0.0f;   // between the two surfaces; negative when they overlap
};

}  // namespace engine
