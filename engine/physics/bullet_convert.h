#pragma once
// Conversions between glm and Bullet's math types. Internal to the physics
// module: no header outside engine/physics/*.cpp may include Bullet.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btTransform ToBullet(const glm::quat& rotation, const glm::vec3& position) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace engine
