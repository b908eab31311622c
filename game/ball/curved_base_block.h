#pragma once
// CurvedBaseBlock: a block that makes the ball follow a Bézier spline laid
// through it. Its mover (on an auxiliary object of the block) starts at the
// spline point nearest to the ball and travels along the spline at the
// ball's speed; the ball chases it with its own controller, one physics step
// at a time: straight at it while more than one step's distance behind, onto
// it exactly (taking its rotation) once within that distance. When the mover
// reaches the end, the ball takes the mover's heading and is released.
// With a mover that can never report an end (speed 0, moving backwards) the
// ball is never released.

#include "engine/base/event.h"
#include "engine/core/ref.h"
#include "game/ball/bezier_mover.h"
#include "game/ball/block.h"

class CurvedBaseBlock : public Block {
    DEFLECT_COMPONENT(CurvedBaseBlock)
public:
    // Invoked when the ball enters, and when the block releases it (listeners added in code).
    engine::Event<> BallEntered{"BallEntered"};
    engine::Event<> BallExit{"BallExit"};

    // The mover gets the ball's speed and its nearest place; captures; feedback.
    void Enter(Ball& ball, bool& isBlockCaptureControl) override;
    // One mover step and one chase step; ended when the mover reached the end.
    void Execute(Ball& ball, bool& isEnded) override;
    void OnCollision(Ball&) override {}
    void OnVisualCollision(Ball&) override {}
    // The last control point's position and forward direction; always true.
    bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                   glm::vec3& outDirection) const override;

    const engine::Ref<BezierMover>& Mover() const noexcept { return mover; }

    // The Block fields and "mover".
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<BezierMover> mover;
};
