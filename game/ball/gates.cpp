#include "game/ball/gates.h"

#include "engine/core/math.h"
#include "engine/tasks/wait.h"
#include "game/ball/ball.h"
#include "game/ball/ball_path.h"
#include "game/flow/game_root.h"

namespace {

constexpr int kEffectsDelayMs = 250;
constexpr int kWinAfterEffectsMs = 500;

}  // namespace

void Gates::Enter(Ball& ball, bool& isBlockCaptureControl) {
    isBlockCaptureControl = true;
    const glm::vec3 b = ball.Position();
    const glm::vec3 f = ball.GetTransform().Forward();
    const glm::vec3 m = b + f * middlePointDistance;
    const engine::Transform* end = endPoint.Get();
    const glm::vec3 g = end ? end->Position() : GetTransform().Position();
    StartBallPath(ball, {m, b + f, m - f, g, m + f * 2.0f, g + engine::kUp});
    React();
    End();
}

engine::Task Gates::End() {
    const engine::CancellationToken token = DestroyCancellationToken();
    if (!co_await engine::Delay(kEffectsDelayMs, token)) co_return;
    for (const engine::Ref<engine::ParticleSystem>& effect : particles)
        if (engine::ParticleSystem* system = effect.Get()) system->Play();
    if (!co_await engine::Delay(kWinAfterEffectsMs, token)) co_return;
    GameRoot::Instance().Fire(GameTriggers::Win);
}

void Gates::Execute(Ball&, bool& isEnded) { isEnded = false; }

bool Gates::GetResult(const glm::vec3&, const glm::vec3&, glm::vec3& outPosition, glm::vec3& outDirection) const {
    outPosition = glm::vec3(0.0f);
    outDirection = glm::vec3(0.0f);
    return true;
}

void Gates::Reflect(engine::FieldVisitor& v) {
    Block::Reflect(v);
    v.Field("particles", particles);
    v.Field("endPoint", endPoint);
    v.Field("middlePointDistance", middlePointDistance);
}
