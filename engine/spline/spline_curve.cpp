#include "engine/spline/spline_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/errors.h"

namespace engine {
namespace {

constexpr float kTinyLength = 1e-6f;
// How far a step moves the parameter where there is no length to measure it by.
constexpr float kNudge = 1e-5f;

// The length of the segment's polyline through 9 evenly spaced parameters.
float SampledLength(const CubicBezier& curve) {
    float length = 0.0f;
    glm::vec3 previous = curve.p0;
    for (int i = 1; i <= 8; ++i) {
        const glm::vec3 p = curve.Point(static_cast<float>(i) / 8.0f);
        length += glm::distance(p, previous);
        previous = p;
    }
    return length;
}

float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

const SplineControlPoint& SplineCurve::Point(int index) const {
    if (index < 0 || index >= Count()) {
        throw KeyNotFoundError("No control point at index " + std::to_string(index) + "; the spline has " +
                               std::to_string(Count()) + ".");
    }
    return points_[static_cast<std::size_t>(index)];
}

void SplineCurve::RequirePoints() const {
    if (points_.empty()) throw Error("The spline has no control points; give it at least two.");
}

SplineSegment SplineCurve::GetSegmentAt(float normalizedT) const {
    RequirePoints();
    const int segments = SegmentCount();
    if (segments == 0) {
        const SplineControlPoint& p = points_.front();
        return SplineSegment(0, 0.0f, CubicBezier{p.position, p.position, p.position, p.position}, p.normal,
                             p.normal);
    }
    const float scaled = std::clamp(normalizedT, 0.0f, 1.0f) * static_cast<float>(segments);
    const int index = std::min(static_cast<int>(std::floor(scaled)), segments - 1);
    const SplineControlPoint& a = points_[static_cast<std::size_t>(index)];
    const SplineControlPoint& b = points_[static_cast<std::size_t>(index) + 1];
    return SplineSegment(index, scaled - static_cast<float>(index),
                         CubicBezier{a.position, a.followingHandle, b.precedingHandle, b.position}, a.normal,
                         b.normal);
}

glm::vec3 SplineCurve::GetPoint(float normalizedT) const { return GetSegmentAt(normalizedT).GetPoint(); }

glm::vec3 SplineCurve::GetVelocity(float normalizedT) const {
    const SplineSegment segment = GetSegmentAt(normalizedT);
    return segment.Curve().Derivative(segment.LocalT()) * static_cast<float>(SegmentCount());
}

glm::vec3 SplineCurve::FindNearestPointTo(const glm::vec3& worldPosition, float& normalizedT, int accuracy,
                                          int secondPassIterations, float secondPassExtent) const {
    RequirePoints();
    accuracy = std::max(accuracy, 1);
    float best = 0.0f;
    float bestDistance = DistanceSquared(GetPoint(0.0f), worldPosition);
    for (int i = 1; i <= accuracy; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(accuracy);
        const float d = DistanceSquared(GetPoint(t), worldPosition);
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    float extent = secondPassExtent;
    for (int i = 0; i < secondPassIterations; ++i) {
        const float centre = best;
        for (const float t : {std::max(centre - extent, 0.0f), std::min(centre + extent, 1.0f)}) {
            const float d = DistanceSquared(GetPoint(t), worldPosition);
            if (d < bestDistance) {
                best = t;
                bestDistance = d;
            }
        }
        extent *= 0.5f;
    }
    normalizedT = best;
    return GetPoint(best);
}

float SplineCurve::StepParameter(float t, float distance) const {
    const float direction = distance < 0.0f ? -1.0f : 1.0f;
    const SplineSegment segment = GetSegmentAt(t);
    const float meanSpeed = SampledLength(segment.Curve()) * static_cast<float>(SegmentCount());
    const float end = direction > 0.0f ? 1.0f : 0.0f;
    const bool pastEnd = direction * (t - end) >= 0.0f;
    if (meanSpeed <= kTinyLength) {
        if (pastEnd) return t + direction * kNudge;
        // A segment without length takes no distance to cross: go to its far side.
        const float side = static_cast<float>(segment.Index()) + (direction > 0.0f ? 1.0f : 0.0f);
        return side / static_cast<float>(SegmentCount()) + direction * kNudge;
    }
    if (pastEnd) return t + distance / meanSpeed;
    const glm::vec3 from = GetPoint(t);
    const float toEnd = glm::distance(GetPoint(end), from);
    if (toEnd < std::abs(distance)) return end + (distance - direction * toEnd) / meanSpeed;

    const float localSpeed = glm::length(GetVelocity(t));
    const float dt = distance / std::max(localSpeed, 0.05f * meanSpeed);
    if (glm::distance(GetPoint(t + dt), from) <= 1.5f * std::abs(distance)) return t + dt;
    // The curve gathers speed within the step (it is leaving a stall), so the
    // local speed overshoots: find the parameter whose chord is the distance.
    float low = 0.0f;
    float high = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float middle = 0.5f * (low + high);
        (glm::distance(GetPoint(t + dt * middle), from) < std::abs(distance) ? low : high) = middle;
    }
    return t + dt * 0.5f * (low + high);
}

glm::vec3 SplineCurve::MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy) const {
    RequirePoints();
    if (SegmentCount() == 0) return points_.front().position;
    accuracy = std::max(accuracy, 1);
    const float step = deltaMovement / static_cast<float>(accuracy);
    for (int i = 0; i < accuracy && step != 0.0f; ++i) normalizedT = StepParameter(normalizedT, step);
    return GetPoint(normalizedT);
}

}  // namespace engine
