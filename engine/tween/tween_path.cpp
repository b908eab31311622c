#include "engine/tween/tween_path.h"

#include <algorithm>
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

TweenPath::TweenPath(const glm::vec3& start, const std::vector<glm::vec3>& waypoints, int resolution)
    : start_(start), resolution_(resolution) {
    Validate(waypoints.size(), resolution);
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
    const float chordLength = cumulative_[chord + 1] - cumulative_[chord];
    const float along = chordLength > 0.0f ? (distance - cumulative_[chord]) / chordLength : 0.0f;
    const std::size_t resolution = static_cast<std::size_t>(resolution_);
    const float t = (static_cast<float>(chord % resolution) + along) / static_cast<float>(resolution_);
    return segments_[chord / resolution].Point(t);
}

}  // namespace engine
