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

// The distance alone where it is cheapest: a sphere (or a capsule as short as
// one) and a box that is not turned, either way round. The same value
// AnalyticDistance gives; false for every other pair.
[[gnu::always_inline]] inline bool AlignedBoxGap(const WorldShape& a, const WorldShape& b, float& distance) {
    const auto pointCore = [](const WorldShape& s) {
        return s.kind == ShapeKind::Sphere || (s.kind == ShapeKind::Capsule && s.halfSegment == 0.0f);
    };
    const WorldShape* round = &a;
    const WorldShape* box = &b;
    if (a.kind == ShapeKind::Box) std::swap(round, box);
    if (box->kind != ShapeKind::Box || !box->aligned || !pointCore(*round)) return false;
    const glm::vec3 p = round->center - box->center;
    const glm::vec3& h = box->halfExtents;
    const glm::vec3 clamped = glm::clamp(p, -h, h);
    if (clamped != p) {
        distance = glm::length(p - clamped) - round->radius;
        return true;
    }
    float least = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i) least = std::min(least, h[i] - std::fabs(p[i]));
    distance = -least - round->radius;
    return true;
}

}  // namespace engine
