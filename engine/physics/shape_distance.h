#pragma once
// Exact distances between resolved shapes where a closed form exists.
// Internal to the physics module.

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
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

// A sphere (or a capsule as short as one): its core is a point.
inline bool HasPointCore(const WorldShape& s) {
    return s.kind == ShapeKind::Sphere || (s.kind == ShapeKind::Capsule && s.halfSegment == 0.0f);
}

// The distance alone between a shape with a point core (HasPointCore) and a
// box that is not turned (kind Box, aligned): the value AnalyticDistance gives.
[[gnu::always_inline]] inline float RoundToAlignedBoxGap(const WorldShape& round, const WorldShape& box) {
    const glm::vec3 p = round.center - box.center;
    const glm::vec3& h = box.halfExtents;
    const glm::vec3 clamped = glm::clamp(p, -h, h);
    if (clamped != p) return glm::length(p - clamped) - round.radius;
    float least = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i) least = std::min(least, h[i] - std::fabs(p[i]));
    return -least - round.radius;
}

// The distance alone where it is cheapest: a shape with a point core and a
// box that is not turned, either way round (RoundToAlignedBoxGap); false for
// every other pair.
[[gnu::always_inline]] inline bool AlignedBoxGap(const WorldShape& a, const WorldShape& b, float& distance) {
    const WorldShape* round = &a;
    const WorldShape* box = &b;
    if (a.kind == ShapeKind::Box) std::swap(round, box);
    if (box->kind != ShapeKind::Box || !box->aligned || !HasPointCore(*round)) return false;
    distance = RoundToAlignedBoxGap(*round, *box);
    return true;
}

}  // namespace engine
