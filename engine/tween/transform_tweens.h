#pragma once
// Tweens of a Transform, played by the current engine's tween manager
// (TweenService) and linked to the transform: once its object is destroyed
// the tween is killed silently. Like every tween they read their start
// value at their first pass and may be configured further (ease, loops,
// update kind, OnComplete) where they are made.

#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine {

class TransformTweens {
public:
    // The world position to `to`.
    static Tween Move(Transform& target, const glm::vec3& to, float duration);
    // The local position (relative to the parent) to `to`.
    static Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    // The world rotation to `to`, turning the shortest way.
    static Tween Rotate(Transform& target, const glm::quat& to, float duration);
    // The local scale to `to`; the float form scales uniformly.
    static Tween Scale(Transform& target, const glm::vec3& to, float duration);
    static Tween Scale(Transform& target, float to, float duration);
    // The world position along cubic Bézier segments from where the transform
    // is when the tween starts (waypoints in groups of three, see TweenPath),
    // in full 3D, without turning the transform. Raises Error for bad waypoints.
    static Tween Path(Transform& target, std::span<const glm::vec3> waypoints, float duration, int resolution = 10);
};

}  // namespace engine
