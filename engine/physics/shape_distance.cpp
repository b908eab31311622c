#include "engine/physics/shape_distance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kTiny = 1e-12f;

bool IsRound(const WorldShape& s) { return s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule; }
bool IsPointCore(const WorldShape& s) {
    return s.kind == ShapeKind::Sphere || (s.kind == ShapeKind::Capsule && s.halfSegment == 0.0f);
}

// The core segment of a sphere (a point) or a capsule.
void Core(const WorldShape& s, glm::vec3& p0, glm::vec3& p1) {
    const glm::vec3 axis = s.kind == ShapeKind::Capsule ? s.rotation * glm::vec3(0, s.halfSegment, 0) : glm::vec3(0);
    p0 = s.center - axis;
    p1 = s.center + axis;
}

// The closest points of segments [p0, p1] and [q0, q1].
void ClosestPoints(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1,
                   glm::vec3& onP, glm::vec3& onQ) {
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        // Both points.
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

ShapeDistance RoundRound(const WorldShape& a, const WorldShape& b) {
    glm::vec3 a0, a1, b0, b1, onA, onB;
    Core(a, a0, a1);
    Core(b, b0, b1);
    ClosestPoints(a0, a1, b0, b1, onA, onB);
    const glm::vec3 apart = onA - onB;
    const float length = glm::length(apart);
    ShapeDistance out;
    if (length > 1e-6f) {
        out.normalOnB = apart / length;
    } else if (glm::length(a.center - b.center) > 1e-6f) {
        out.normalOnB = glm::normalize(a.center - b.center);
    }
    out.distance = length - a.radius - b.radius;
    out.pointOnB = onB + out.normalOnB * b.radius;
    return out;
}

// A sphere of `radius` around `center` against a box: the normal points from the box towards the sphere.
ShapeDistance SphereBox(const glm::vec3& center, float radius, const WorldShape& box) {
    const glm::vec3 p = box.aligned ? center - box.center : glm::conjugate(box.rotation) * (center - box.center);
    const glm::vec3& h = box.halfExtents;
    const glm::vec3 clamped = glm::clamp(p, -h, h);
    ShapeDistance out;
    if (clamped != p) {
        const glm::vec3 apart = p - clamped;
        const float length = glm::length(apart);
        out.normalOnB = box.aligned ? apart / length : box.rotation * (apart / length);
        out.distance = length - radius;
        out.pointOnB = box.center + (box.aligned ? clamped : box.rotation * clamped);
        return out;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float least = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i) {
        const float room = h[i] - std::fabs(p[i]);
        if (room < least) {
            least = room;
            axis = i;
        }
    }
    glm::vec3 local(0.0f);
    local[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
    glm::vec3 onFace = p;
    onFace[axis] = local[axis] * h[axis];
    out.normalOnB = box.aligned ? local : box.rotation * local;
    out.distance = -least - radius;
    out.pointOnB = box.center + (box.aligned ? onFace : box.rotation * onFace);
    return out;
}

}  // namespace

bool AnalyticDistance(const WorldShape& a, const WorldShape& b, ShapeDistance& out) {
    if (IsRound(a) && IsRound(b)) {
        out = RoundRound(a, b);
        return true;
    }
    if (IsPointCore(a) && b.kind == ShapeKind::Box) {
        out = SphereBox(a.center, a.radius, b);
        return true;
    }
    if (a.kind == ShapeKind::Box && IsPointCore(b)) {
        const ShapeDistance fromBox = SphereBox(b.center, b.radius, a);
        out.distance = fromBox.distance;
        out.normalOnB = -fromBox.normalOnB;
        out.pointOnB = b.center + out.normalOnB * b.radius;
        return true;
    }
    return false;
}

}  // namespace engine
