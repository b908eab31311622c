#include "game/ball/flat_reflector.h"

#include <glm/geometric.hpp>

#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/util/vector3_extensions.h"

bool FlatReflector::GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                              glm::vec3& outDirection) const {
    using Utility::Vector3Extensions::Vector3XZ;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(inputPosition, inputDirection, hit)) {
        outPosition = hit.point;
        const glm::vec3 n = Vector3XZ(hit.normal);
        // Mirrored about n as it is: n is not normalised first.
        outDirection = Vector3XZ(inputDirection - 2.0f * glm::dot(inputDirection, n) * n);
        return true;
    }
    outPosition = inputPosition;
    outDirection = inputDirection;
    return false;
}
