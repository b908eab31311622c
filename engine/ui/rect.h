#pragma once
// Rect: an axis-aligned rectangle, position of its lower-left corner and size.
// In screen space it is in pixels from the bottom-left corner of the screen.

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    glm::vec2 Min() const noexcept { return {x, y}; }
    glm::vec2 Max() const noexcept { return {x + width, y + height}; }
    glm::vec2 Size() const noexcept { return {width, height}; }
    glm::vec2 Center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open: the lower and left edges are inside, the upper and right ones are not.
    bool Contains(glm::vec2 p) const noexcept { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
