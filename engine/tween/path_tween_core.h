#pragma once
// Path tweens over a position getter/setter (internal; create them with
// TweenManager::Path). The path is built from the target's position when the
// tween first plays; the eased fraction is a share of the measured length.

#include <functional>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

#include "engine/base/small_vector.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_path.h"

namespace engine::detail {

class PathTweenCore final : public TweenCore {
public:
    // Raises TweenPath's errors for bad waypoints or resolution.
    PathTweenCore(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                  std::span<const glm::vec3> waypoints, int resolution, float durationOrSpeed);

    // Empty until the tween has started.
    const std::optional<TweenPath>& Path() const { return path_; }

private:
    void Startup() override;
    double Extent() const override { return path_ ? path_->Length() : 0.0; }
    void Apply(float easedFraction) override;

    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    SmallVector<glm::vec3, TweenPath::kInlineSegments * 3> waypoints_;
    int resolution_;
    std::optional<TweenPath> path_;
};

}  // namespace engine::detail
