#include "engine/physics/physics_settings.h"

#include <algorithm>

namespace engine {
namespace {

struct Values {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    LayerCollisionMatrix matrix;
    bool queriesHitTriggers = true;
    float defaultContactOffset = 0.01f;
};

Values& Current() {
    static Values values;
    return values;
}

}  // namespace

glm::vec3 PhysicsSettings::Gravity() { return Current().gravity; }
void PhysicsSettings::SetGravity(const glm::vec3& gravity) { Current().gravity = gravity; }

LayerCollisionMatrix& PhysicsSettings::CollisionMatrix() { return Current().matrix; }
void PhysicsSettings::SetCollisionMatrix(const LayerCollisionMatrix& matrix) { Current().matrix = matrix; }

bool PhysicsSettings::QueriesHitTriggers() { return Current().queriesHitTriggers; }
void PhysicsSettings::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

float PhysicsSettings::DefaultContactOffset() { return Current().defaultContactOffset; }
void PhysicsSettings::SetDefaultContactOffset(float offset) {
    Current().defaultContactOffset = std::max(0.0f, offset);
}

void PhysicsSettings::Reset() { Current() = Values{}; }

}  // namespace engine
