#pragma once
// A control point of a spline in world space, as the curve mathematics sees it.

#include <glm/vec3.hpp>

namespace engine {

struct SplineControlPoint {
    // Where the spline passes.
    glm::vec3 position{0.0f};
    // The handle that pulls the segment arriving at this point (world position).
    glm::vec3 precedingHandle{0.0f};
    // The handle that pulls the segment leaving this point (world position).
    glm::vec3 followingHandle{0.0f};
    // The spline's up direction at this point; need not be unit length or
    // perpendicular to the curve (segment normals are made so).
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
