#pragma once
// The curve through a chain of control points: segment i is the cubic Bézier
// from point i (pulled by its following handle) to point i + 1 (pulled by its
// preceding handle). The normalized parameter runs from 0 at the first point to
// 1 at the last and is shared evenly between the segments (segment i covers
// [i / n, (i + 1) / n] for n segments), so it is not proportional to arc length.
// A curve of one point is that point everywhere.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/spline_control_point.h"
#include "engine/spline/spline_segment.h"

namespace engine {

class SplineCurve {
public:
    SplineCurve() = default;
    explicit SplineCurve(std::vector<SplineControlPoint> points) : points_(std::move(points)) {}

    // Empties the curve; it keeps its room for points.
    void Clear() noexcept { points_.clear(); }
    // Makes room for `count` points.
    void Reserve(std::size_t count) { points_.reserve(count); }
    // Adds a control point at the end of the chain.
    void Append(const SplineControlPoint& point) { points_.push_back(point); }

    // The number of control points.
    int Count() const { return static_cast<int>(points_.size()); }
    // Count() - 1, and 0 for an empty curve.
    int SegmentCount() const { return points_.empty() ? 0 : Count() - 1; }

    // The control point at `index` (from 0); raises KeyNotFoundError outside the chain.
    const SplineControlPoint& Point(int index) const;

    // The segment holding `normalizedT` (clamped to [0, 1]) and the local place in it;
    // 1 lies at the end of the last segment. Raises Error on an empty curve, as
    // do all the operations below.
    SplineSegment GetSegmentAt(float normalizedT) const;

    // The point at `normalizedT`, clamped to [0, 1]: the curve does not go on past its ends.
    glm::vec3 GetPoint(float normalizedT) const;

    // d point / d normalizedT at `normalizedT` (clamped): the curve's speed per unit of parameter.
    glm::vec3 GetVelocity(float normalizedT) const;

    // Finds the place nearest to `worldPosition`: a coarse pass over
    // `accuracy` + 1 evenly spaced parameters from 0 to 1, then
    // `secondPassIterations` refinements around the best one, each trying the
    // parameter `extent` either side and halving `extent` (which starts at
    // `secondPassExtent`, in normalized parameter). Writes the parameter found
    // into `normalizedT` and returns its point. The second pass settles on the
    // true nearest place when that lies within `secondPassExtent` of the best
    // coarse sample and no other close approach of the curve lies between.
    glm::vec3 FindNearestPointTo(const glm::vec3& worldPosition, float& normalizedT, int accuracy = 100,
                                 int secondPassIterations = 7, float secondPassExtent = 0.025f) const;

    // Advances `normalizedT` by about `deltaMovement` world units of arc length
    // (backwards when negative), in `accuracy` steps that each divide their
    // share of the distance by the curve's local speed. Where the curve stalls
    // (a handle on its point) the step is measured by its chord instead, so it
    // never leaps. The parameter is not clamped: moving on at an end takes it
    // past 1 (or below 0), at the end segment's mean speed per unit of
    // parameter, and the caller decides what that means. A segment of zero
    // length is crossed in small nudges. Returns GetPoint of the new parameter.
    glm::vec3 MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy = 3) const;

private:
    void RequirePoints() const;
    // One step of MoveAlongSpline: the parameter `distance` world units on from `t`.
    float StepParameter(float t, float distance) const;

    std::vector<SplineControlPoint> points_;
};

}  // namespace engine
