#pragma once
// BezierSpline: a spline through control points that are the direct
// children of its object carrying a BezierPoint, in sibling order (other
// children are ignored). Every operation reads the points' transforms as
// they are at the call, so a spline moves, turns and bends with its
// objects. Positions are in world space; the normalized parameter runs from
// 0 at the first point to 1 at the last, shared evenly between the segments
// (see SplineCurve). GetPoint, GetSegmentAt, FindNearestPointTo and
// MoveAlongSpline raise Error on a spline without points.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/spline/bezier_point.h"
#include "engine/spline/spline_curve.h"
#include "engine/spline/spline_segment.h"

namespace engine {

class BezierSpline : public Component {
    DEFLECT_COMPONENT(BezierSpline)
public:
    // The number of control points.
    int Count() const;
    // The control point at `index` (from 0); raises KeyNotFoundError outside the chain.
    BezierPoint& ControlPoint(int index) const;

    // The curve as it is now, in world space.
    SplineCurve Curve() const;

    glm::vec3 GetPoint(float normalizedT) const;
    // The segment that holds `normalizedT`, with the local place in it, its tangent and normal.
    SplineSegment GetSegmentAt(float normalizedT) const;
    // See SplineCurve::FindNearestPointTo: writes the parameter of the nearest point.
    glm::vec3 FindNearestPointTo(const glm::vec3& worldPosition, float& normalizedT, int accuracy = 100,
                                 int secondPassIterations = 7, float secondPassExtent = 0.025f) const;
    // See SplineCurve::MoveAlongSpline: the parameter may pass 1 (or 0), the point stays at the end.
    glm::vec3 MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy = 3) const;

    // Makes room for a point per child, so the operations above allocate nothing.
    void Awake() override;

private:
    // The curve as it is now, raising Error naming this object when it has no
    // points. It is rebuilt at every call in a curve kept by the spline (its
    // room stays), so the operations above allocate nothing; valid until the next call.
    const SplineCurve& RequireCurve() const;

    mutable SplineCurve current_;
};

}  // namespace engine
