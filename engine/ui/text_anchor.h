#pragma once
// TextAnchor: one of nine alignments inside a rectangle (text alignment,
// a layout group's child alignment).

#include <glm/vec2.hpp>

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// The alignment as fractions of the free space: x from the left edge (0, 0.5, 1)
// and y from the top edge (0, 0.5, 1).
inline glm::vec2 AlignmentFromTopLeft(TextAnchor anchor) noexcept {
    int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
