#include "engine/spline/spline_segment.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kTinyLength = 1e-6f;

// A unit vector perpendicular to the unit vector `direction`, as close to
// `preferred` as possible; falls back to world up, then +z.
glm::vec3 PerpendicularTo(const glm::vec3& direction, const glm::vec3& preferred) {
    for (const glm::vec3& candidate : {preferred, glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
        const glm::vec3 n = candidate - glm::dot(candidate, direction) * direction;
        const float length = glm::length(n);
        if (length > 1e-4f * std::max(glm::length(candidate), kTinyLength)) return n / length;
    }
    return glm::vec3(1, 0, 0);
}

}  // namespace

glm::vec3 SplineSegment::GetTangent() const {
    glm::vec3 d = curve_.Derivative(localT_);
    if (glm::length(d) <= kTinyLength) {
        constexpr float kStep = 1e-3f;
        const float a = std::clamp(localT_ - kStep, 0.0f, 1.0f);
        const float b = std::clamp(localT_ + kStep, 0.0f, 1.0f);
        d = curve_.Point(b) - curve_.Point(a);
    }
    if (glm::length(d) <= kTinyLength) d = curve_.p3 - curve_.p0;
    const float length = glm::length(d);
    return length > kTinyLength ? d / length : glm::vec3(0, 0, 1);
}

glm::vec3 SplineSegment::GetNormal() const {
    const glm::vec3 blended = startNormal_ + (endNormal_ - startNormal_) * localT_;
    return PerpendicularTo(GetTangent(), blended);
}

}  // namespace engine
