#include "game/ball/reflector.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/ball/ball.h"
#include "game/ball/block_layer_mask.h"

void Reflector::Enter(Ball& ball, bool& isBlockCaptureControl) {
    const glm::vec3 forward = ball.GetTransform().Forward();
    hitDirection = forward;
    glm::vec3 outPosition(0.0f), outDirection(0.0f);
    GetResult(ball.Position(), forward, outPosition, outDirection);
    reflectingDirection = outDirection;
    isHit = false;
    isBlockCaptureControl = false;
}

void Reflector::Execute(Ball& ball, bool& isEnded) {
    if (isHit) {
        ball.GetTransform().SetRotation(engine::LookRotation(reflectingDirection, engine::kUp));
        isEnded = true;
    } else {
        isEnded = false;
    }
}

void Reflector::OnCollision(Ball&) { isHit = true; }

void Reflector::OnVisualCollision(Ball&) {
    Feedback();
    React();
    if (ReflectorView* v = view.Get()) {
        v->Deform(hitDirection);
        v->VisualEffect();
    }
}

bool Reflector::GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                          glm::vec3& outDirection) const {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(inputPosition, inputDirection, hit, engine::Physics::kInfinity, BlockLayerMask())) {
        outPosition = hit.point;
        outDirection = glm::vec3(hit.normal.x, 0.0f, hit.normal.z);
        return true;
    }
    outPosition = inputPosition;
    outDirection = inputDirection;
    return false;
}

void Reflector::Reflect(engine::FieldVisitor& v) {
    Block::Reflect(v);
    v.Field("view", view);
}
