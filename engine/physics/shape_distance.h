#pragma once
// Exact distances between resolved shapes where a closed form exists.
// Internal to the physics module.

#include <glm/vec3.hpp>

#include "engine/physics/world_shape.h"

namespace engine {

// The signed distance between two shapes: positive when apart, negative by
// the penetration depth when overlapping.
struct ShapeDistance {
    float distance = 0.0f;
    glm::vec3 normalOnB{0.0f, 1.0f, 0.0f};  // unit, from b towards a
    glm::vec3 pointOnB{0.0f};               // on b's surface
};

// Fills `out` for pairs of spheres and capsules, and for a sphere (or a
// capsule as short as a sphere) with a box; false for every other pair.
bool AnalyticDistance(const WorldShape& a, const WorldShape& b, ShapeDistance& out);

}  // namespace engine
