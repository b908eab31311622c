#pragma once
// The path of a path tween: cubic Bézier segments that start at a given point
// and follow waypoints in groups of three — the segment's end point, then the
// control next to the segment's start, then the control next to its end. Each
// segment starts where the previous one ended. The path is measured by
// `resolution` chords per segment, and points are found by distance along that
// measure, so that a tween moves at an even speed. A path of up to
// kInlineSegments segments at up to kInlineResolution samples each keeps its
// table in place (no heap allocation); longer paths spill to the heap.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>

#include <glm/vec3.hpp>

#include "engine/base/small_vector.h"
#include "engine/spline/cubic_bezier.h"

namespace engine {

class TweenPath {
public:
    static constexpr std::size_t kInlineSegments = 4;
    static constexpr std::size_t kInlineResolution = 10;

    TweenPath() = default;
    // Raises Error unless `waypoints` comes in whole groups of three and `resolution` is at least 1.
    TweenPath(const glm::vec3& start, std::span<const glm::vec3> waypoints, int resolution);
    TweenPath(const glm::vec3& start, std::initializer_list<glm::vec3> waypoints, int resolution)
        : TweenPath(start, std::span<const glm::vec3>(waypoints.begin(), waypoints.size()), resolution) {}

    // Raises the constructor's errors for these arguments.
    static void Validate(std::size_t waypointCount, int resolution);

    int SegmentCount() const { return static_cast<int>(segments_.size()); }
    // Raises std::out_of_range for an index outside [0, SegmentCount()).
    const CubicBezier& Segment(int index) const {
        if (index < 0 || index >= SegmentCount()) throw std::out_of_range("TweenPath::Segment: no such segment");
        return segments_[static_cast<std::size_t>(index)];
    }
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
    SmallVector<CubicBezier, kInlineSegments> segments_;
    SmallVector<float, kInlineSegments * kInlineResolution + 1> cumulative_;  // the length up to each sample, from 0
};

}  // namespace engine
