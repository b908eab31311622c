/*
 * Swings an object about its starting place and pulses its material's alpha, both scaled by one
 * fade weight. Start records the rest position and colour, and Update feeds Advance the frame time
 * and the phase. Start must run first, since Advance works out position and colour from those
 * records and not from the current values, so errors do not build up.
 */
#include "game/levels/ambient_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/game_root.h"

namespace {
constexpr float kTwoPi = 6.28318531f;
}

void AmbientMotion::Start() {
    root_ = engine::FindObjectOfType<GameRoot>();
    rest_ = GetTransform().LocalPosition();
    if (Pulse <= 0.0f) return;
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>(); renderer && renderer->MaterialCount() > 0) {
        material_ = &renderer->GetMaterial(0);
        colour_ = material_->Color();
    }
}

void AmbientMotion::Update() {
    const GameRoot* root = root_.Get();
    Advance(engine::Time::DeltaTime(), root && root->CurrentState() == GameStates::Game);
}

void AmbientMotion::Advance(float dt, bool rolling) {
    if (!rolling && weight_ == 0.0f) return;  // at rest: nothing changes
    // With FadeSeconds 0.5 a frame of 0.1 s moves the weight by 0.2; a FadeSeconds of 0 switches
    // it in one frame.
    const float step = FadeSeconds > 0.0f ? dt / FadeSeconds : 1.0f;
    weight_ = rolling ? std::min(1.0f, weight_ + step) : std::max(0.0f, weight_ - step);
    // The floor of 0.001 keeps fmod and the division below from a zero Period. Time returns to 0
    // once faded out, so the next swing starts from rest.
    time_ = weight_ > 0.0f ? std::fmod(time_ + dt, std::max(Period, 1e-3f)) : 0.0f;
    const float phase = kTwoPi * time_ / std::max(Period, 1e-3f);
    GetTransform().SetLocalPosition(weight_ > 0.0f ? rest_ + Sway * (std::sin(phase) * weight_) : rest_);
    if (engine::Material* m = material_.Get())
        m->SetColor({glm::vec3(colour_), colour_.a * (1.0f + Pulse * weight_ * std::sin(phase + kTwoPi / 4))});
}

void AmbientMotion::Reflect(engine::FieldVisitor& v) {
    v.Field("Sway", Sway);
    v.Field("Period", Period);
    v.Field("Pulse", Pulse);
    v.Field("FadeSeconds", FadeSeconds);
}
