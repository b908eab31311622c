#pragma once
// The path of a path tween: cubic Bézier segments that start at a given point
// and follow waypoints in groups of three — the segment's end point, then the
// control next to the segment's start, then the control next to its end. Each
// segment starts where the previous one ended. The path is measured by
// `resolution` chords per segment, and points are found by distance along that
// measure, so that a tween moves at an even speed.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/cubic_bezier.h"

namespace engine {

class TweenPath {
public:
    TweenPath() = default;
    // Raises Error unless `waypoints` comes in whole groups of three and `resolution` is at least 1.
    TweenPath(const glm::vec3& start, const std::vector<glm::vec3>& waypoints, int resolution);

    // Raises the constructor's errors for these arguments.
    static void Validate(std::size_t waypointCount, int resolution);

    int SegmentCount() const { return static_cast<int>(segments_.size()); }
    const CubicBezier& Segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }
    // The measured length: the sum of all chords.
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // The point `distance` along the measured path (clamped to [0, Length()]):
    // on the chord that holds that distance, the curve's own point whose
    // straight distance from the chord's start is the rest. So the start, the
    // segment joins and the end are met exactly, and equal distances give
    // evenly spaced points however unevenly the curve's parameter runs.
    glm::vec3 PointAtDistance(float distance) const;

private:
    static float ParameterWithinChord(const CubicBezier& segment, float from, float to, float wanted);

    glm::vec3 start_{0.0f};
    int resolution_ = 1;
    std::vector<CubicBezier> segments_;
    std::vector<float> cumulative_;  // the length up to each sample, from 0
};

}  // namespace engine
