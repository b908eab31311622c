#include "game/ui/camera_motion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/tween/tween_service.h"
#include "game/ball/ball.h"
#include "game/flow/game_root.h"

void CameraMotion::Start() {
    root_ = engine::FindObjectOfType<GameRoot>();
    if (!settleNext_) return;
    settleNext_ = false;
    settle_ = 1.0f;
    CameraMotion* self = this;
    settleTween_ = engine::TweenService::Current()
        .To<float>([] { return 0.0f; },
                   [self](float u) { self->settle_ = 1.0f - engine::EvaluateEase(engine::Ease::OutCubic, u); }, 1.0f,
                   settleSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this);
}

void CameraMotion::Punch() {
    CameraMotion* self = this;
    engine::TweenService::Current()
        .To<float>([] { return 0.0f; }, [self](float u) { self->punch_ = std::sin(u * 3.14159265f) * (1.0f - u * 0.5f); },
                   1.0f, punchSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(*this)
        .OnComplete([self] { self->punch_ = 0.0f; });
}

void CameraMotion::LateUpdate() {
    engine::Transform& t = GetTransform();
    const glm::vec3 now = t.Position();
    if (!placed_ || now != applied_) framed_ = now;  // the framing moved the camera
    placed_ = true;
    if (settle_ > 0.0f && engine::Input::PointerDown()) {
        settleTween_.Kill();
        settle_ = 0.0f;
    }

    const glm::vec3 forward = t.Forward();
    const float distance = forward.y < -0.05f ? std::min(-framed_.y / forward.y, 200.0f) : 20.0f;
    const glm::vec3 centre = framed_ + forward * distance;

    const GameRoot* root = root_.Get();
    if (root && root->CurrentState() == GameStates::Game && root->Ball()) {
        glm::vec3 toBall = root->Ball()->Position() - centre;
        toBall.y = 0.0f;
        const glm::vec3 target = toBall * followShare + forward * (distance * followZoom);
        const float k = 1.0f - std::exp(-followRate * engine::Time::DeltaTime());
        follow_ += (target - follow_) * k;
    }

    offset_ = follow_ - forward * (distance * settleBack * settle_) + engine::kUp * (distance * 0.05f * settle_) +
              forward * (distance * punchShare * punch_);
    applied_ = framed_ + offset_;
    if (applied_ != now) t.SetPosition(applied_);
}

void CameraMotion::Reflect(engine::FieldVisitor& v) {
    v.Field("settleSeconds", settleSeconds);
    v.Field("settleBack", settleBack);
    v.Field("followShare", followShare);
    v.Field("followZoom", followZoom);
    v.Field("followRate", followRate);
    v.Field("punchSeconds", punchSeconds);
    v.Field("punchShare", punchShare);
}
