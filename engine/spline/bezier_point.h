#pragma once
// BezierPoint: a control point of a BezierSpline, on a child object of the
// spline. The object's transform places the point: its world position is
// where the spline passes, its up direction is the spline's normal there,
// and its two handles are offsets in the point's own space (so turning or
// scaling the point turns or scales its handles). The defaults put the
// handles one unit back and forth along the point's forward direction, so
// the spline leaves the point along its forward.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/spline/spline_control_point.h"

namespace engine {

class BezierPoint : public Component {
    DEFLECT_COMPONENT(BezierPoint)
public:
    // The handle that pulls the segment arriving at this point, in the point's space.
    glm::vec3 precedingControlPointLocalPosition{0.0f, 0.0f, -1.0f};
    // The handle that pulls the segment leaving this point, in the point's space.
    glm::vec3 followingControlPointLocalPosition{0.0f, 0.0f, 1.0f};

    glm::vec3 Position() const;
    // The handles in world space.
    glm::vec3 PrecedingControlPointPosition() const;
    glm::vec3 FollowingControlPointPosition() const;

    // This point as the curve mathematics sees it, in world space.
    SplineControlPoint ToControlPoint() const;

    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
