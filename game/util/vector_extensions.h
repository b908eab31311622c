#pragma once
// Component edits, rotation and plane projections of glm vectors. Every
// function takes its vector by value and returns a new one.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace VectorExtensions {

// The vector with one component replaced.
glm::vec2 SetX(glm::vec2 vector, float value);
glm::vec2 SetY(glm::vec2 vector, float value);
glm::vec3 SetX(glm::vec3 vector, float value);
glm::vec3 SetY(glm::vec3 vector, float value);
glm::vec3 SetZ(glm::vec3 vector, float value);

// `v` turned counter-clockwise (from +x towards +y) by `a`: radians when
// bUseRadians, else degrees. The sine and cosine and the products are taken
// in double precision and the result narrowed to float, so quarter turns land
// within one float rounding of the exact value.
glm::vec2 RotateBy(glm::vec2 v, float a, bool bUseRadians);

// (input.x, 0, input.z): the projection onto the ground plane.
glm::vec3 Vector3XZ(glm::vec3 input);
// (input.x, 0, input.y): a screen-plane vector laid onto the ground plane.
glm::vec3 Vector3XYtoXZ(glm::vec3 input);
// (input.x, 0, input.y).
glm::vec3 Vector2ToVector3XZ(glm::vec2 input);

}  // namespace VectorExtensions
