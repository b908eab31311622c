#pragma once
// World-wide physics settings. Main thread only.

#include <glm/vec3.hpp>

#include "engine/physics/layer_collision_matrix.h"

namespace engine {

class PhysicsSettings {
public:
    // The gravity of the world, (0, -9.81, 0) unless set.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Which layers meet: the matrix that the engine's physics world consults
    // at each sweep and contact update; edits take effect from then on.
    static LayerCollisionMatrix& CollisionMatrix();
    static void SetCollisionMatrix(const LayerCollisionMatrix& matrix);

    // Whether ray casts that do not say otherwise report trigger shapes. True unless set.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The distance within which two solid shapes count as touching, unless a
    // shape sets its own. 0.01 unless set; negative values are taken as 0.
    static float DefaultContactOffset();
    static void SetDefaultContactOffset(float offset);

    // Puts every setting back to its start-up value (for tests and restarts).
    static void Reset();
};

}  // namespace engine
