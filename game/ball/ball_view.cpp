#include "game/ball/ball_view.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"

void BallView::Start() {
    lastPosition_ = GetTransform().Position();
    if (engine::Transform* m = mesh.Get()) {
        restScale_ = m->LocalScale();
        spin_ = m->Rotation();
    }
    if (engine::MeshRenderer* r = renderer.Get(); r && r->MaterialCount() > 0) r->PrepareOwnMaterial(0);
}

void BallView::LateUpdate() {
    const glm::vec3 now = GetTransform().Position();
    glm::vec3 moved = now - lastPosition_;
    lastPosition_ = now;
    moved.y = 0.0f;
    const float distance = glm::length(moved);
    engine::Transform* m = mesh.Get();
    if (!m || distance < 1e-5f || radius <= 0.0f) return;
    const glm::vec3 axis = glm::normalize(glm::cross(engine::kUp, moved));
    spin_ = glm::normalize(glm::angleAxis(distance / radius, axis) * spin_);
    m->SetRotation(spin_);
}

void BallView::Swallow() {
    BallView* self = this;
    engine::TweenService::Current()
        .To<float>([] { return 0.0f; },
                   [self](float u) {
                       if (engine::Transform* m = self->mesh.Get())
                           m->SetLocalScale(self->restScale_ * (1.0f - 0.8f * engine::EvaluateEase(engine::Ease::InQuad, u)));
                   },
                   1.0f, swallowSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this);
}

void BallView::Deflate() {
    if (engine::MeshRenderer* r = renderer.Get(); r && r->MaterialCount() > 0) restColor_ = r->GetMaterial(0).Color();
    BallView* self = this;
    engine::TweenService::Current()
        .To<float>([] { return 0.0f; },
                   [self](float u) {
                       const float sag = engine::EvaluateEase(engine::Ease::OutQuad, u);
                       const float wobble = std::sin(u * 18.0f) * (1.0f - u) * 0.08f;
                       if (engine::Transform* m = self->mesh.Get())
                           m->SetLocalScale(self->restScale_ *
                                            glm::vec3(1.0f + 0.2f * sag + wobble, 1.0f - 0.4f * sag - wobble,
                                                      1.0f + 0.2f * sag + wobble));
                       if (engine::MeshRenderer* r = self->renderer.Get(); r && r->MaterialCount() > 0)
                           r->GetMaterial(0).SetColor(glm::mix(self->restColor_, self->deflatedColor, sag));
                   },
                   1.0f, deflateSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this);
    if (engine::AudioSource* s = deflateSound.Get()) s->PlayOneShot(s->Clip());
}

void BallView::Reflect(engine::FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("renderer", renderer);
    v.Field("radius", radius);
    v.Field("swallowSeconds", swallowSeconds);
    v.Field("deflateSeconds", deflateSeconds);
    v.Field("deflatedColor", deflatedColor);
    v.Field("deflateSound", deflateSound);
}
