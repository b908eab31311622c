#include "engine/render/bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    glm::vec3 center4 = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 extentsOut{0.0f};
    // Each world axis takes the absolute projections of the box's half-axes.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) extentsOut[row] += std::abs(m[col][row]) * extents[col];
    return Bounds{center4, extentsOut};
}

}  // namespace engine
