#include "engine/tween/path_tween_core.h"

#include <utility>

namespace engine::detail {

PathTweenCore::PathTweenCore(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                             std::span<const glm::vec3> waypoints, int resolution, float durationOrSpeed)
    : TweenCore(durationOrSpeed),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(waypoints),
      resolution_(resolution) {
    TweenPath::Validate(waypoints_.size(), resolution_);
}

void PathTweenCore::Startup() {
    path_.emplace(getter_(), std::span<const glm::vec3>(waypoints_.data(), waypoints_.size()), resolution_);
}

void PathTweenCore::Apply(float easedFraction) { setter_(path_->PointAtDistance(easedFraction * path_->Length())); }

}  // namespace engine::detail
