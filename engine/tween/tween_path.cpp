#include "engine/tween/tween_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/errors.h"

namespace engine {

void TweenPath::Validate(std::size_t waypointCount, int resolution) {
    if (waypointCount % 3 != 0) {
        throw Error("A path takes its waypoints in groups of three (segment end, control near the start, "
                    "control near the end); got " +
                    std::to_string(waypointCount) + ".");
    }
    if (resolution < 1) {
        throw Error("A path's resolution is the number of samples per segment and must be at least 1; got " +
                    std::to_string(resolution) + ".");
    }
}

TweenPath::TweenPath(const glm::vec3& start, std::span<const glm::vec3> waypoints, int resolution)
    : start_(start), resolution_(resolution) {
    Validate(waypoints.size(), resolution);
    segments_.reserve(waypoints.size() / 3);
    glm::vec3 from = start;
    for (std::size_t i = 0; i < waypoints.size(); i += 3) {
        segments_.push_back(CubicBezier{from, waypoints[i + 1], waypoints[i + 2], waypoints[i]});
        from = waypoints[i];
    }
    cumulative_.reserve(segments_.size() * static_cast<std::size_t>(resolution) + 1);
    cumulative_.push_back(0.0f);
    for (const CubicBezier& segment : segments_) {
        glm::vec3 previous = segment.p0;
        for (int i = 1; i <= resolution; ++i) {
            const glm::vec3 p = segment.Point(static_cast<float>(i) / static_cast<float>(resolution));
            cumulative_.push_back(cumulative_.back() + glm::distance(previous, p));
            previous = p;
        }
    }
}

glm::vec3 TweenPath::PointAtDistance(float distance) const {
    if (segments_.empty()) return start_;
    distance = std::clamp(distance, 0.0f, Length());
    const std::size_t chords = cumulative_.size() - 1;
    const auto above = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    const std::size_t chord = std::min(static_cast<std::size_t>(above - cumulative_.begin()), chords) - 1;
    const std::size_t resolution = static_cast<std::size_t>(resolution_);
    const CubicBezier& segment = segments_[chord / resolution];
    const float step = 1.0f / static_cast<float>(resolution_);
    const float from = static_cast<float>(chord % resolution) * step;
    const float chordLength = cumulative_[chord + 1] - cumulative_[chord];
    if (!(chordLength > 0.0f)) return segment.Point(from);
    return segment.Point(ParameterWithinChord(segment, from, from + step, distance - cumulative_[chord]));
}

float TweenPath::ParameterWithinChord(const CubicBezier& segment, float from, float to, float wanted) {
    // Solve |Point(t) - Point(from)| = wanted by Newton's method, kept inside
    // a shrinking bracket; the curve's own parameter may run very unevenly
    // along a chord, so the linear guess alone would be off.
    const glm::vec3 origin = segment.Point(from);
    const float chordLength = glm::distance(origin, segment.Point(to));
    float low = from;
    float high = to;
    float t = from + (to - from) * std::clamp(wanted / chordLength, 0.0f, 1.0f);
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 offset = segment.Point(t) - origin;
        const float reached = glm::length(offset);
        const float error = reached - wanted;
        if (std::abs(error) <= 1e-5f * chordLength) break;
        (error < 0.0f ? low : high) = t;
        const glm::vec3 velocity = segment.Derivative(t);
        const float slope = reached > 0.0f ? glm::dot(offset, velocity) / reached : glm::length(velocity);
        const float next = slope > 0.0f ? t - error / slope : low - 1.0f;
        t = next > low && next < high ? next : 0.5f * (low + high);
    }
    return t;
}

}  // namespace engine
