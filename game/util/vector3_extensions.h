#pragma once
// The ground-plane projections of VectorExtensions, under the Utility namespace.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/util/vector_extensions.h"

namespace Utility::Vector3Extensions {

// (input.x, 0, input.z): the projection onto the ground plane.
inline glm::vec3 Vector3XZ(glm::vec3 input) { return VectorExtensions::Vector3XZ(input); }
// (input.x, 0, input.y): a screen-plane vector laid onto the ground plane.
inline glm::vec3 Vector3XYtoXZ(glm::vec3 input) { return VectorExtensions::Vector3XYtoXZ(input); }
// (input.x, 0, input.y).
inline glm::vec3 Vector2ToVector3XZ(glm::vec2 input) { return VectorExtensions::Vector2ToVector3XZ(input); }

}  // namespace Utility::Vector3Extensions
