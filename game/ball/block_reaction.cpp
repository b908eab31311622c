#include "game/ball/block_reaction.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/tween/tween_service.h"

namespace {
constexpr float kPi = 3.14159265f;
}

float BlockReaction::MoveCurve(BlockReactionKind kind, float u) {
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    const float fade = (1.0f - u) * (1.0f - u);
    switch (kind) {
        case BlockReactionKind::Dip:     // down fast, a spring past rest, settled
            return fade * std::sin(u * 3.0f * kPi);
        case BlockReactionKind::Squash:  // a hard squash at once, a wobble back
            return fade * std::cos(u * 3.5f * kPi) * std::min(1.0f, u * 12.0f);
        case BlockReactionKind::Pulse:   // a swell and a small bounce
            return fade * std::sin(u * 2.0f * kPi) * (u < 0.5f ? 1.0f : 0.4f);
    }
    return 0.0f;
}

float BlockReaction::GlowCurve(BlockGlowShape shape, float u) {
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    if (shape == BlockGlowShape::Swell) return std::sin(u * kPi);
    return std::min(1.0f, u * 20.0f) * (1.0f - u) * (1.0f - u);
}

void BlockReaction::Start() {
    if (engine::Transform* t = target.Get()) {
        restPosition_ = t->LocalPosition();
        restScale_ = t->LocalScale();
    }
    own_.assign(renderers.size(), {});
    restColors_.assign(renderers.size(), glm::vec4(1.0f));
    for (const auto& renderer : renderers)
        if (engine::MeshRenderer* r = renderer.Get(); r && materialIndex >= 0 && materialIndex < r->MaterialCount())
            r->PrepareOwnMaterial(materialIndex);
}

void BlockReaction::Play() {
    if (!playing_) {
        // Rest values are taken while at rest, so a Play during a Play starts over from them.
        if (engine::Transform* t = target.Get()) {
            restPosition_ = t->LocalPosition();
            restScale_ = t->LocalScale();
        }
        for (std::size_t i = 0; i < own_.size(); ++i) {
            engine::MeshRenderer* r = renderers[i].Get();
            if (!r || materialIndex < 0 || materialIndex >= r->MaterialCount()) continue;
            own_[i] = &r->GetMaterial(materialIndex);
            restColors_[i] = own_[i]->Color();
        }
    }
    playing_ = true;
    BlockReaction* self = this;
    engine::TweenService::Current()
        .To<float>([] { return 0.0f; }, [self](float u) { self->Apply(u); }, 1.0f, seconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .OnComplete([self] { self->Apply(1.0f), self->playing_ = false; });
    if (engine::ParticleSystem* p = particles.Get()) {
        p->Stop(engine::ParticleStop::KeepParticles);
        p->Play();
    }
    if (engine::AudioSource* s = sound.Get()) s->PlayOneShot(s->Clip());
}

void BlockReaction::Apply(float u) {
    if (engine::Transform* t = target.Get()) {
        const float m = MoveCurve(kind, u) * amount;
        switch (kind) {
            case BlockReactionKind::Dip:
                t->SetLocalPosition(restPosition_ - glm::vec3(0.0f, m, 0.0f));
                break;
            case BlockReactionKind::Squash:
                t->SetLocalScale(restScale_ * glm::vec3(1.0f + 0.5f * m, 1.0f - m, 1.0f + 0.5f * m));
                break;
            case BlockReactionKind::Pulse:
                t->SetLocalScale(restScale_ * (1.0f + m));
                break;
        }
    }
    const float g = GlowCurve(glowShape, u) * flashColor.a;
    for (std::size_t i = 0; i < own_.size(); ++i)
        if (engine::Material* mat = own_[i].Get())
            mat->SetColor(glm::mix(restColors_[i], glm::vec4(glm::vec3(flashColor), restColors_[i].a), g));
}

void BlockReaction::Reflect(engine::FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("target", target);
    v.Field("amount", amount);
    v.Field("seconds", seconds);
    v.Field("renderers", renderers);
    v.Field("materialIndex", materialIndex);
    v.Field("flashColor", flashColor);
    v.Field("glowShape", glowShape);
    v.Field("particles", particles);
    v.Field("sound", sound);
}
