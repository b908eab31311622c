#include "engine/physics/physics_settings.h"

namespace engine {
namespace {
glm::vec3& GravityValue() {
    static glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    return gravity;
}
}  // namespace

glm::vec3 PhysicsSettings::Gravity() { return GravityValue(); }
void PhysicsSettings::SetGravity(const glm::vec3& gravity) { GravityValue() = gravity; }

}  // namespace engine
