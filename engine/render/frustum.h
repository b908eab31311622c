#pragma once
// Frustum: the six planes of a view volume, for culling boxes.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/bounds.h"

namespace engine {

class Frustum {
public:
    // The volume that `viewProjection` (projection × view) maps into clip space.
    static Frustum FromMatrix(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one of the planes (a box near
    // a corner may pass although it is outside: culling stays conservative).
    bool Intersects(const Bounds& box) const;

private:
    // (normal, offset): a point p is inside when dot(normal, p) + offset >= 0.
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace engine
