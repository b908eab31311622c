#pragma once
// Bounds: an axis-aligned box (centre and half-extents), for meshes and culling.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis

    glm::vec3 Min() const noexcept { return center - extents; }
    glm::vec3 Max() const noexcept { return center + extents; }
    glm::vec3 Size() const noexcept { return extents * 2.0f; }

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) noexcept {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }

    // The axis-aligned box around this box carried by `matrix` (it may be larger than the carried box).
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
