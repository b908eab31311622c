#pragma once
// A shape resolved into world space: the geometry with the pose's scale,
// rotation and translation applied. Internal to the physics module.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_shape.h"

namespace engine {

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // unit length
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float halfSegment = 0.5f;     // capsule: half the length of its core segment (local y)
    bool aligned = true;          // rotation is the identity: the tests skip turning points into the shape's frame

    // Same size and kind (the pose may differ).
    bool SameSize(const WorldShape& other) const {
        if (kind != other.kind) return false;
        switch (kind) {
            case ShapeKind::Box: return halfExtents == other.halfExtents;
            case ShapeKind::Sphere: return radius == other.radius;
            case ShapeKind::Capsule: return radius == other.radius && halfSegment == other.halfSegment;
        }
        return false;
    }
};

// Sizes never go below a small positive minimum, so degenerate geometry still
// gives a valid shape.
WorldShape ResolveShape(const ShapeGeometry& geometry, const ShapePose& pose);

// The centre ResolveShape gives `geometry` at `pose`, for `resolved`, a shape
// ResolveShape made from the same geometry, rotation and scale: a shape that
// only moves needs its centre alone made again.
inline glm::vec3 ResolvedCenter(const ShapeGeometry& geometry, const ShapePose& pose, const WorldShape& resolved) {
    return pose.position + (resolved.aligned ? geometry.center * pose.scale
                                             : resolved.rotation * (geometry.center * pose.scale));
}

// True when ResolveShape makes the same shape of `a` and `b` at poses `pa`
// and `pb`, but for the centre (ResolvedCenter). Rotations compare bit for
// bit (normalising keeps the sign of a zero); the sizes and the scale go
// through their magnitudes, so they compare as numbers.
inline bool SameResolvedSize(const ShapeGeometry& a, const ShapePose& pa, const ShapeGeometry& b,
                             const ShapePose& pb) {
    std::uint32_t ra[4], rb[4];
    static_assert(sizeof ra == sizeof pa.rotation);
    std::memcpy(ra, &pa.rotation, sizeof ra);
    std::memcpy(rb, &pb.rotation, sizeof rb);
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
           pa.scale == pb.scale && ra[0] == rb[0] && ra[1] == rb[1] && ra[2] == rb[2] && ra[3] == rb[3];
}

// Analytic ray test against a unit direction. True when the ray enters the
// shape at a distance in [0, maxDistance]; a ray whose origin is inside the
// shape never hits it.
bool IntersectRay(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  float& distance, glm::vec3& normal);

// IntersectRay for a box that is not turned (kind Box, aligned), inline for
// the queries that test many of them.
[[gnu::always_inline]] inline bool IntersectAlignedBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, float& distance, glm::vec3& normal) {
    const glm::vec3 o = origin - box.center;
    const glm::vec3& d = direction;
    const glm::vec3& h = box.halfExtents;
    if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return false;
    float enter = -INFINITY, exit = INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    normal = glm::vec3(0.0f);
    normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    distance = enter;
    return true;
}

}  // namespace engine
