#include "engine/render/frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                 row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
        glm::vec3 n(plane);
        float reach = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + plane.w < -reach) return false;
    }
    return true;
}

}  // namespace engine
