#pragma once
// FlatReflector: a reflector that mirrors the ball's heading about the face it
// hits, instead of sending it out along the face's normal. Its face may lie on
// any layer that rays see by default (every layer but "Ignore Raycast"), so
// its own trigger volume must lie on "Ignore Raycast".

#include "game/ball/reflector.h"

class FlatReflector : public Reflector {
    DEFLECT_COMPONENT(FlatReflector)
public:
    // The hit point and Vector3XZ(d - 2 (d.n) n) for the input direction d
    // and n = Vector3XZ(the hit normal), of the first surface on the default
    // ray-cast layers; on a miss the input position and direction, and false.
    bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                   glm::vec3& outDirection) const override;
};
