#include "game/ball/ball_path.h"

#include "engine/tween/transform_tweens.h"
#include "game/ball/ball.h"

namespace {

constexpr int kPathResolution = 10;

}  // namespace

engine::Tween StartBallPath(Ball& ball, const BallPathPoints& points) {
    // Stepped with the physics, like the ball's own moves: the ball's way through
    // a block is then the same whatever the frame rate, so a replay rolls the same.
    return engine::TransformTweens::Path(ball.GetTransform(), points, ball.GetSpeed(), kPathResolution)
        .SetSpeedBased()
        .SetUpdate(engine::UpdateKind::Fixed);
}
