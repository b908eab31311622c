#pragma once
// World conventions: x right, y up, z forward. Angles in degrees unless a name
// says radians. A rotation's forward is rotation * (0,0,1), its right
// rotation * (1,0,0).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// A rotation whose forward is `forward` and whose right is normalize(cross(up, forward)).
// A zero forward gives the identity; a forward parallel to `up` picks a stable right.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

// Rotation from Euler angles in degrees, applied z, then x, then y (about world axes).
glm::quat EulerDegrees(const glm::vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerDegrees.
glm::vec3 ToEulerDegrees(const glm::quat& rotation);

// The rotation that turns `from` onto `to` the shortest way.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// The angle between two directions, in degrees (0..180).
float AngleBetween(const glm::vec3& a, const glm::vec3& b);

}  // namespace engine
