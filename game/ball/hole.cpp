#include "game/ball/hole.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/ball/ball.h"
#include "game/ball/ball_path.h"
#include "game/ball/ball_view.h"
#include "game/flow/game_root.h"

namespace {

constexpr glm::vec3 kFallDepth{0.0f, 2.0f, 0.0f};

}  // namespace

void Hole::Enter(Ball& ball, bool& isBlockCaptureControl) {
    const glm::vec3 b = ball.Position();
    const glm::vec3 f = ball.GetTransform().Forward();
    const glm::vec3 m = b + f * middlePointDistance;
    const glm::vec3 bottom = GetTransform().Position() - kFallDepth;
    StartBallPath(ball, {m, b + f, m - f, bottom, m + f * 2.0f, bottom + engine::kUp}).OnComplete([] {
        GameRoot::Instance().Lose(UI::LoseReason::Hole);
    });
    isBlockCaptureControl = true;
    React();
    if (auto* view = ball.GetGameObject().GetComponent<BallView>()) view->Swallow();
}

void Hole::Execute(Ball&, bool& isEnded) { isEnded = false; }

bool Hole::GetResult(const glm::vec3&, const glm::vec3&, glm::vec3& outPosition, glm::vec3& outDirection) const {
    outPosition = GetTransform().Position();
    outDirection = glm::vec3(0.0f, -1.0f, 0.0f);
    return true;
}

void Hole::Reflect(engine::FieldVisitor& v) {
    Block::Reflect(v);
    v.Field("middlePointDistance", middlePointDistance);
}
