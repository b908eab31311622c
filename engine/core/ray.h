#pragma once
// Ray: a half-line in world space, as screen-point picking and ray casts use it.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    // Unit length, or zero when the ray was made from a zero direction.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // Normalises `direction`; a zero direction stays zero.
    Ray(const glm::vec3& origin, const glm::vec3& direction)
        : origin(origin), direction(glm::dot(direction, direction) > 0.0f ? glm::normalize(direction) : direction) {}

    // The point `distance` units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
