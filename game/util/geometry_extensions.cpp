#include "game/util/geometry_extensions.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Utility::GeometryExtensions {
namespace {

// The signed shortest turn from p to q in degrees, in (-180, 180]. Computed in
// double so that whole-degree inputs give exact results.
double DeltaAngle(double p, double q) {
    double d = std::fmod(q - p, 360.0);
    if (d < 0.0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    return d;
}

// Relative tolerance of the line tests: a few dozen float roundings.
constexpr double kLineTolerance = 1e-6;

}  // namespace

float Clamp0360(float eulerAngles) {
    // fmod is exact, so the only rounding is the final narrowing.
    double r = std::fmod(static_cast<double>(eulerAngles), 360.0);
    if (r < 0.0) r += 360.0;
    const auto result = static_cast<float>(r);
    return result >= 360.0f ? 0.0f : result;
}

bool IsAngleBetween(float angleToCheck, float angle1, float angle2) {
    const double toFirst = std::fabs(DeltaAngle(angleToCheck, angle1));
    const double toSecond = std::fabs(DeltaAngle(angleToCheck, angle2));
    return toFirst + toSecond <= std::fabs(DeltaAngle(angle1, angle2));
}

bool LineLineIntersection(glm::vec3& intersection, glm::vec3 linePoint1, glm::vec3 lineVec1,
                          glm::vec3 linePoint2, glm::vec3 lineVec2) {
    const glm::dvec3 p1(linePoint1);
    const glm::dvec3 v1(lineVec1);
    const glm::dvec3 p2(linePoint2);
    const glm::dvec3 v2(lineVec2);
    const glm::dvec3 w = p2 - p1;
    const glm::dvec3 c12 = glm::cross(v1, v2);
    const glm::dvec3 c2 = glm::cross(w, v2);
    const double c12Length = glm::length(c12);

    const bool parallel = c12Length <= kLineTolerance * glm::length(v1) * glm::length(v2);
    // |w . c12| / |c12| is the distance between the lines.
    const double reach = kLineTolerance * (glm::length(p1) + glm::length(p2));
    const bool coplanar = std::fabs(glm::dot(w, c12)) <= reach * c12Length;
    if (parallel || !coplanar) {
        intersection = glm::vec3(0.0f);
        return false;
    }
    const double s = glm::dot(c2, c12) / (c12Length * c12Length);
    intersection = glm::vec3(p1 + v1 * s);
    return true;
}

}  // namespace Utility::GeometryExtensions
