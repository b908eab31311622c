#pragma once
// World-wide physics settings.

#include <glm/vec3.hpp>

namespace engine {

class PhysicsSettings {
public:
    // The gravity of the world, (0, -9.81, 0) unless set.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
};

}  // namespace engine
