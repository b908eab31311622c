#include "game/util/physics_extensions.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/physics_settings.h"
#include "game/util/angles.h"

namespace Utility::PhysicsExtensions {

glm::vec3 CalcBallisticVelocityVector(glm::vec3 source, glm::vec3 target, float angle) {
    glm::vec3 direction(target.x - source.x, 0.0f, target.z - source.z);
    const float horizontal = glm::length(direction);
    const float theta = angle * kDegreesToRadians;
    direction.y = horizontal * std::tan(theta);
    const float gravity = glm::length(engine::PhysicsSettings::Gravity());
    const float rise = target.y - source.y;
    // From x = v cos(theta) t and y = v sin(theta) t - g t^2 / 2 at x = horizontal, y = rise.
    // The denominator is the height by which the straight launch line passes over the target:
    // at or below zero the target cannot be reached at this angle.
    const float cosine = std::cos(theta);
    const float overshoot = horizontal * std::tan(theta) - rise;
    const float speed =
        std::sqrt(gravity * horizontal * horizontal / (2.0f * cosine * cosine * overshoot));
    return glm::normalize(direction) * speed;
}

}  // namespace Utility::PhysicsExtensions
