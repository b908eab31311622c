#pragma once
// Launch velocities under the world's gravity.

#include <glm/vec3.hpp>

namespace Utility::PhysicsExtensions {

// The launch velocity that carries a body from `source` to `target` under the
// gravity of engine::PhysicsSettings (its length is used) when launched at
// `angle` degrees above the horizontal, in the vertical plane through both
// points. Same height, 10 apart, 45 degrees, g = 9.81: speed sqrt(98.1) along
// (0.707, 0.707) in that plane.
//
// The speed solves the trajectory exactly, whatever the height difference:
// v^2 = g h^2 / (2 cos^2(angle) (h tan(angle) - rise)), h the horizontal
// distance. Nothing is guarded: a target at or above the straight launch line
// cannot be reached at that angle and gives NaN or infinite components, and
// so does a target straight above or below the source. A horizontal launch
// (angle 0) reaches any lower target. Callers test the result with
// std::isfinite.
glm::vec3 CalcBallisticVelocityVector(glm::vec3 source, glm::vec3 target, float angle);

}  // namespace Utility::PhysicsExtensions
