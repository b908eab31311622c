#include "engine/spline/bezier_point.h"

#include "engine/core/transform.h"

namespace engine {

glm::vec3 BezierPoint::Position() const { return GetTransform().Position(); }

glm::vec3 BezierPoint::PrecedingControlPointPosition() const {
    return GetTransform().TransformPoint(precedingControlPointLocalPosition);
}

glm::vec3 BezierPoint::FollowingControlPointPosition() const {
    return GetTransform().TransformPoint(followingControlPointLocalPosition);
}

SplineControlPoint BezierPoint::ToControlPoint() const {
    const Transform& t = GetTransform();
    return SplineControlPoint{t.Position(), t.TransformPoint(precedingControlPointLocalPosition),
                              t.TransformPoint(followingControlPointLocalPosition), t.Up()};
}

void BezierPoint::Reflect(FieldVisitor& visitor) {
    visitor.Field("precedingControlPointLocalPosition", precedingControlPointLocalPosition);
    visitor.Field("followingControlPointLocalPosition", followingControlPointLocalPosition);
}

}  // namespace engine
