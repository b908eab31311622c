#include "game/ball/curved_base_block.h"

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ball/ball.h"

void CurvedBaseBlock::Enter(Ball& ball, bool& isBlockCaptureControl) {
    BezierMover& m = *mover;
    m.speed = ball.GetSpeed();
    m.FindNormalizedT(ball.Position());
    isBlockCaptureControl = true;
    BallEntered.Invoke();
    Feedback();
    React();
}

void CurvedBaseBlock::Execute(Ball& ball, bool& isEnded) {
    BezierMover& m = *mover;
    const float dt = engine::Time::DeltaTime();
    isEnded = !m.Execute(dt);
    engine::Transform& ballTransform = ball.GetTransform();
    const glm::vec3 toMover = m.GetTransform().Position() - ball.Position();
    const float distance = glm::length(toMover);
    const float step = ball.GetSpeed() * dt;
    if (step < distance) {
        const glm::vec3 direction = toMover / distance;
        ballTransform.SetRotation(engine::LookRotation(direction, engine::kUp));
        ball.Move(direction);
    } else {
        ball.MoveToPosition(toMover);
        ballTransform.SetRotation(m.GetTransform().Rotation());
    }
    if (isEnded) {
        ballTransform.SetRotation(m.GetTransform().Rotation());
        BallExit.Invoke();
    }
}

bool CurvedBaseBlock::GetResult(const glm::vec3&, const glm::vec3&, glm::vec3& outPosition,
                                glm::vec3& outDirection) const {
    const engine::BezierSpline& path = *mover->Spline();
    const engine::Transform& last = path.ControlPoint(path.Count() - 1).GetTransform();
    outPosition = last.Position();
    outDirection = last.Forward();
    return true;
}

void CurvedBaseBlock::Reflect(engine::FieldVisitor& v) {
    Block::Reflect(v);
    v.Field("mover", mover);
}
