#pragma once
// One segment of a spline with a place on it: the cubic Bézier between two
// consecutive control points, their normals, and the local parameter (0 at the
// segment's first point, 1 at its second).

#include <glm/vec3.hpp>

#include "engine/spline/cubic_bezier.h"

namespace engine {

class SplineSegment {
public:
    SplineSegment() = default;
    SplineSegment(int index, float localT, const CubicBezier& curve, const glm::vec3& startNormal,
                  const glm::vec3& endNormal)
        : index_(index), localT_(localT), curve_(curve), startNormal_(startNormal), endNormal_(endNormal) {}

    // The index of the segment's first control point.
    int Index() const { return index_; }
    // The place on the segment, from 0 to 1.
    float LocalT() const { return localT_; }
    const CubicBezier& Curve() const { return curve_; }

    glm::vec3 GetPoint() const { return curve_.Point(localT_); }

    // The unit direction of travel toward the segment's second point. Where
    // the curve has no derivative (a handle on its point) the direction is
    // taken from nearby points; a segment of zero length gives +z.
    glm::vec3 GetTangent() const;

    // The unit up direction: the control points' normals blended along the
    // segment and made perpendicular to the tangent. Where the blend is
    // parallel to the tangent, world up (or +z for a vertical tangent) stands in.
    glm::vec3 GetNormal() const;

private:
    int index_ = 0;
    float localT_ = 0.0f;
    CubicBezier curve_{};
    glm::vec3 startNormal_{0.0f, 1.0f, 0.0f};
    glm::vec3 endNormal_{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
