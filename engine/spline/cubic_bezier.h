#pragma once
// One cubic Bézier segment: from p0 to p3, pulled by the controls p1 (next to
// p0) and p2 (next to p3). The parameter t runs from 0 (p0) to 1 (p3); the
// functions also evaluate the polynomial outside that range when asked to.

#include <glm/vec3.hpp>

namespace engine {

struct CubicBezier {
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};
    glm::vec3 p2{0.0f};
    glm::vec3 p3{0.0f};

    // The point at t; exactly p0 at 0 and p3 at 1.
    glm::vec3 Point(float t) const {
        const float u = 1.0f - t;
        return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
    }

    // dPoint/dt; zero where a control coincides with its end point (at that end).
    glm::vec3 Derivative(float t) const {
        const float u = 1.0f - t;
        return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
    }
};

}  // namespace engine
