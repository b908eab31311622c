#pragma once
// Turn: a block that captures the ball, carries it through its centre and
// sends it out 2.5 units ahead of its centre along its forward direction (in
// the horizontal plane, at the arriving ball's height), facing its forward,
// whichever side the ball came from; only the curve between differs. The ball
// turns to the exit heading over 0.1 s (in the physics step) while the path,
// at the ball's speed, takes it to the exit; it is released once both are done.

#include "engine/tween/tween.h"
#include "game/ball/block.h"

class Turn : public Block {
    DEFLECT_COMPONENT(Turn)
public:
    // Builds the path and the rotation, captures the ball, gives the feedback.
    void Enter(Ball& ball, bool& isBlockCaptureControl) override;
    // Ended once neither tween is still running.
    void Execute(Ball& ball, bool& isEnded) override;
    void OnCollision(Ball&) override {}
    void OnVisualCollision(Ball&) override {}
    // (P.x + F.x * 2.5, inputPosition.y, P.z + F.z * 2.5) and F, for the
    // block's position P and forward F; always true.
    bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                   glm::vec3& outDirection) const override;

private:
    // Empty until the first entry; each entry replaces both.
    engine::Tween rotateTween;
    engine::Tween moveTween;
};
