#include "engine/spline/bezier_spline.h"

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

std::vector<BezierPoint*> PointsOf(const Transform& spline) {
    std::vector<BezierPoint*> points;
    for (Transform* child : spline.Children()) {
        if (auto* point = child->GetGameObject().GetComponent<BezierPoint>()) points.push_back(point);
    }
    return points;
}

}  // namespace

int BezierSpline::Count() const { return static_cast<int>(PointsOf(GetTransform()).size()); }

BezierPoint& BezierSpline::ControlPoint(int index) const {
    const auto points = PointsOf(GetTransform());
    if (index < 0 || index >= static_cast<int>(points.size())) {
        throw KeyNotFoundError("No control point at index " + std::to_string(index) + " on the spline '" +
                               ObjectName() + "'; it has " + std::to_string(points.size()) + ".");
    }
    return *points[static_cast<std::size_t>(index)];
}

SplineCurve BezierSpline::Curve() const {
    std::vector<SplineControlPoint> points;
    for (const BezierPoint* point : PointsOf(GetTransform())) points.push_back(point->ToControlPoint());
    return SplineCurve(std::move(points));
}

void BezierSpline::Awake() { current_.Reserve(GetTransform().Children().size()); }

const SplineCurve& BezierSpline::RequireCurve() const {
    SplineCurve& curve = current_;
    curve.Clear();
    for (Transform* child : GetTransform().Children()) {
        if (auto* point = child->GetGameObject().GetComponent<BezierPoint>()) curve.Append(point->ToControlPoint());
    }
    if (curve.Count() == 0) {
        throw Error("The spline '" + ObjectName() +
                    "' has no control points; give its object children that carry a BezierPoint.");
    }
    return curve;
}

glm::vec3 BezierSpline::GetPoint(float normalizedT) const { return RequireCurve().GetPoint(normalizedT); }

SplineSegment BezierSpline::GetSegmentAt(float normalizedT) const { return RequireCurve().GetSegmentAt(normalizedT); }

glm::vec3 BezierSpline::FindNearestPointTo(const glm::vec3& worldPosition, float& normalizedT, int accuracy,
                                           int secondPassIterations, float secondPassExtent) const {
    return RequireCurve().FindNearestPointTo(worldPosition, normalizedT, accuracy, secondPassIterations,
                                             secondPassExtent);
}

glm::vec3 BezierSpline::MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy) const {
    return RequireCurve().MoveAlongSpline(normalizedT, deltaMovement, accuracy);
}

}  // namespace engine
