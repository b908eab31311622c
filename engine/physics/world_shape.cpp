#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kMinSize = 1e-4f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The entry distance of a ray into a sphere, for an origin outside it.
bool RaySphere(const glm::vec3& center, float radius, const glm::vec3& origin, const glm::vec3& direction,
               float& distance) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    distance = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool RayBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& direction, float& distance,
            glm::vec3& normal) {
    const glm::quat inverse = glm::conjugate(box.rotation);
    const glm::vec3 o = inverse * (origin - box.center);
    const glm::vec3 d = inverse * direction;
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
    if (enterAxis < 0 || enter < 0.0f) return false;
    glm::vec3 local(0.0f);
    local[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    distance = enter;
    normal = box.rotation * local;
    return true;
}

bool RayCapsule(const WorldShape& capsule, const glm::vec3& origin, const glm::vec3& direction, float& distance,
                glm::vec3& normal) {
    // Turning by the identity gives the axis exactly.
    const glm::vec3 axis = capsule.aligned ? glm::vec3(0.0f, 1.0f, 0.0f) : capsule.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const float r = capsule.radius;
    const float hs = capsule.halfSegment;
    const glm::vec3 oc = origin - capsule.center;
    const float along = std::clamp(glm::dot(oc, axis), -hs, hs);
    const glm::vec3 fromCore = oc - axis * along;
    if (glm::dot(fromCore, fromCore) < r * r) return false;

    float best = INFINITY;
    // The cylindrical body.
    const glm::vec3 dPerp = direction - axis * glm::dot(direction, axis);
    const glm::vec3 mPerp = oc - axis * glm::dot(oc, axis);
    const float a = glm::dot(dPerp, dPerp);
    if (a > 1e-12f) {
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = glm::dot(oc, axis) + t * glm::dot(direction, axis);
            if (t >= 0.0f && std::fabs(y) <= hs) {
                best = t;
                normal = (mPerp + dPerp * t) / r;
            }
        }
    }
    // The two caps.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 capCenter = capsule.center + axis * (hs * side);
        float t;
        if (RaySphere(capCenter, r, origin, direction, t) && t < best) {
            best = t;
            normal = (origin + direction * t - capCenter) / r;
        }
    }
    if (!std::isfinite(best)) return false;
    distance = best;
    return true;
}

}  // namespace

WorldShape ResolveShape(const ShapeGeometry& geometry, const ShapePose& pose) {
    WorldShape shape;
    shape.kind = geometry.kind;
    // The identity (most shapes) is kept as it is: normalising and turning by it change nothing.
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    shape.aligned = pose.rotation == identity;
    shape.rotation = shape.aligned ? identity : glm::normalize(pose.rotation);
    shape.center = ResolvedCenter(geometry, pose, shape);
    const glm::vec3 scale = glm::abs(pose.scale);
    switch (geometry.kind) {
        case ShapeKind::Box:
            shape.halfExtents = glm::max(glm::abs(geometry.size) * scale * 0.5f, glm::vec3(kMinSize));
            break;
        case ShapeKind::Sphere:
            shape.radius = std::max(std::fabs(geometry.radius) * std::max(scale.x, MaxAbs(scale.y, scale.z)), kMinSize);
            break;
        case ShapeKind::Capsule: {
            shape.radius = std::max(std::fabs(geometry.radius) * MaxAbs(scale.x, scale.z), kMinSize);
            const float halfLength = std::fabs(geometry.height) * scale.y * 0.5f;
            shape.halfSegment = std::max(0.0f, halfLength - shape.radius);
            break;
        }
    }
    return shape;
}

bool IntersectRay(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  float& distance, glm::vec3& normal) {
    float t = 0.0f;
    glm::vec3 n(0.0f);
    bool hit = false;
    switch (shape.kind) {
        case ShapeKind::Box:
            if (shape.aligned) return IntersectAlignedBox(shape, origin, direction, maxDistance, distance, normal);
            hit = RayBox(shape, origin, direction, t, n);
            break;
        case ShapeKind::Sphere:
            if (glm::dot(origin - shape.center, origin - shape.center) >= shape.radius * shape.radius &&
                RaySphere(shape.center, shape.radius, origin, direction, t)) {
                n = (origin + direction * t - shape.center) / shape.radius;
                hit = true;
            }
            break;
        case ShapeKind::Capsule: hit = RayCapsule(shape, origin, direction, t, n); break;
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(n);
    return true;
}

}  // namespace engine
