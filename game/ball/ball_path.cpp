#include "game/ball/ball_path.h"

#include <vector>

#include "engine/tween/transform_tweens.h"
#include "game/ball/ball.h"

namespace {

constexpr int kPathResolution = 10;

}  // namespace

engine::Tween StartBallPath(Ball& ball, const BallPathPoints& points) {
    std::vector<glm::vec3> waypoints(points.begin(), points.end());
    // Stepped with the physics, like the ball's own moves: the ball's way through
    // a block is then the same whatever the frame rate, so a replay rolls the same.
    return engine::TransformTweens::Path(ball.GetTransform(), std::move(waypoints), ball.GetSpeed(), kPathResolution)
        .SetSpeedBased()
        .SetUpdate(engine::UpdateKind::Fixed);
}
