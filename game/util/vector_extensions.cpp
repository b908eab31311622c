#include "game/util/vector_extensions.h"

#include <cmath>

#include "game/util/angles.h"

namespace VectorExtensions {

glm::vec2 SetX(glm::vec2 vector, float value) { return {value, vector.y}; }
glm::vec2 SetY(glm::vec2 vector, float value) { return {vector.x, value}; }
glm::vec3 SetX(glm::vec3 vector, float value) { return {value, vector.y, vector.z}; }
glm::vec3 SetY(glm::vec3 vector, float value) { return {vector.x, value, vector.z}; }
glm::vec3 SetZ(glm::vec3 vector, float value) { return {vector.x, vector.y, value}; }

glm::vec2 RotateBy(glm::vec2 v, float a, bool bUseRadians) {
    const float radians = bUseRadians ? a : a * Utility::kDegreesToRadians;
    const double c = std::cos(static_cast<double>(radians));
    const double s = std::sin(static_cast<double>(radians));
    const double x = v.x;
    const double y = v.y;
    return {static_cast<float>(c * x - s * y), static_cast<float>(s * x + c * y)};
}

glm::vec3 Vector3XZ(glm::vec3 input) { return {input.x, 0.0f, input.z}; }
glm::vec3 Vector3XYtoXZ(glm::vec3 input) { return {input.x, 0.0f, input.y}; }
glm::vec3 Vector2ToVector3XZ(glm::vec2 input) { return {input.x, 0.0f, input.y}; }

}  // namespace VectorExtensions
