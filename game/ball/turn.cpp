#include "game/ball/turn.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "game/ball/ball.h"
#include "game/ball/ball_path.h"

namespace {

constexpr float kExitDistance = 2.5f;
constexpr float kCentreHandle = 0.2f;
constexpr float kExitHandle = 0.5f;
constexpr float kRotateSeconds = 0.1f;

}  // namespace

void Turn::Enter(Ball& ball, bool& isBlockCaptureControl) {
    const glm::vec3 b = ball.Position();
    const glm::vec3 f = ball.GetTransform().Forward();
    glm::vec3 exit(0.0f), heading(0.0f);
    if (GetResult(b, f, exit, heading)) {
        const engine::Transform& self = GetTransform();
        const glm::vec3 p = self.Position();
        const glm::vec3 r = self.Right();
        // The ball reaches the centre moving along -right and leaves it the
        // same way before it curves onto the exit heading.
        moveTween = StartBallPath(ball, {p, b + f, p + r * kCentreHandle, exit, p - r * kCentreHandle,
                                         exit - heading * kExitHandle});
        rotateTween = engine::TransformTweens::Rotate(ball.GetTransform(), engine::LookRotation(heading, engine::kUp),
                                                      kRotateSeconds)
                          .SetUpdate(engine::UpdateKind::Fixed);
    }
    isBlockCaptureControl = true;
    Feedback();
    React();
}

void Turn::Execute(Ball&, bool& isEnded) { isEnded = !rotateTween.IsActive() && !moveTween.IsActive(); }

bool Turn::GetResult(const glm::vec3& inputPosition, const glm::vec3&, glm::vec3& outPosition,
                     glm::vec3& outDirection) const {
    const engine::Transform& self = GetTransform();
    const glm::vec3 p = self.Position();
    const glm::vec3 forward = self.Forward();
    outPosition = glm::vec3(p.x + forward.x * kExitDistance, inputPosition.y, p.z + forward.z * kExitDistance);
    outDirection = forward;
    return true;
}
