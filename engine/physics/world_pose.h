#pragma once
// A transform's world position, rotation and scale in one walk up its
// parents. Internal to the physics module.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};  // as Transform::LossyScale

    friend bool operator==(const WorldPose&, const WorldPose&) = default;
};

// Equal to (Position(), Rotation(), LossyScale()) of the transform.
WorldPose WorldPoseOf(const Transform& transform);

}  // namespace engine
