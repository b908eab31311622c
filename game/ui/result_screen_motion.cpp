#include "game/ui/result_screen_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/camera_motion.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/haptic_cues.h"

namespace UI {

namespace {

// Share of the way through [from, to] at time t, eased.
float Phase(float t, float from, float to, engine::Ease ease) {
    return engine::EvaluateEase(ease, std::clamp((t - from) / (to - from), 0.0f, 1.0f));
}

// A bounce in: 0 to 1 with two shrinking overshoots.
float Bounce(float u) {
    if (u >= 1.0f) return 1.0f;
    return 1.0f - std::cos(u * 3.0f * 3.14159265f) * std::pow(1.0f - u, 2.2f);
}

}  // namespace

void ResultScreenMotion::Play(bool isWin) {
    if (!captured_) {
        captured_ = true;
        if (engine::Graphic* d = dim.Get()) dimColor_ = d->Color();
        auto capture = [](const engine::Ref<engine::RectTransform>& ref, Part& part) {
            if (engine::RectTransform* r = ref.Get()) {
                part.position = r->AnchoredPosition();
                part.scale = r->LocalScale();
                part.rotation = r->LocalRotation();
            }
        };
        capture(header, header_);
        capture(face, face_);
        capture(button, button_);
        headerGraphic_ = header ? header->GetGameObject().GetComponent<engine::Graphic>() : nullptr;
        if (engine::Graphic* g = headerGraphic_.Get()) header_.color = g->Color();
    }
    isWin_ = isWin;
    playing_ = true;
    Apply(0.0f);
    ResultScreenMotion* self = this;
    engine::TweenService::Current()
        .To<float>([] { return 0.0f; }, [self](float t) { self->Apply(t); }, kSeconds, kSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .OnComplete([self] {
            self->Restore();
            self->playing_ = false;
        });
    if (isWin) {
        if (ConfettiBurst* c = confetti.Get()) c->Burst();
        if (auto* camera = engine::FindObjectOfType<CameraMotion>()) camera->Punch();
    }
    HapticCues::Play(isWin ? HapticCue::Win : HapticCue::Lose, *this);
}

void ResultScreenMotion::Apply(float t) {
    if (engine::Graphic* d = dim.Get())
        d->SetColor({glm::vec3(dimColor_), dimColor_.a * Phase(t, 0.0f, 0.18f, engine::Ease::OutQuad)});
    if (engine::RectTransform* h = header.Get()) {
        const float u = Phase(t, 0.08f, 0.32f, engine::Ease::OutBack);
        h->SetAnchoredPosition(header_.position + glm::vec2(0.0f, 140.0f * (1.0f - u)));
        if (engine::Graphic* g = headerGraphic_.Get())
            g->SetColor({glm::vec3(header_.color), header_.color.a * Phase(t, 0.08f, 0.24f, engine::Ease::Linear)});
    }
    if (engine::RectTransform* f = face.Get()) {
        if (isWin_) {
            const float u = std::clamp((t - 0.12f) / 0.43f, 0.0f, 1.0f);
            f->SetLocalScale(face_.scale * (t < 0.12f ? 0.0f : Bounce(u)));
            f->SetLocalRotation(face_.rotation);
            f->SetAnchoredPosition(face_.position);
        } else {
            // Sinks in from above, slowing, and droops to one side.
            const float fall = Phase(t, 0.12f, 0.5f, engine::Ease::OutCubic);
            const float droop = Phase(t, 0.3f, 0.55f, engine::Ease::InOutSine);
            f->SetLocalScale(face_.scale * (t < 0.12f ? 0.0f : 0.85f + 0.15f * fall));
            f->SetAnchoredPosition(face_.position + glm::vec2(0.0f, 220.0f * (1.0f - fall) - 18.0f * droop));
            f->SetLocalRotation(face_.rotation *
                                glm::angleAxis(glm::radians(-9.0f * droop), glm::vec3(0.0f, 0.0f, 1.0f)));
        }
    }
    if (engine::RectTransform* b = button.Get())
        b->SetLocalScale(button_.scale * (0.6f + 0.4f * Phase(t, 0.28f, 0.5f, engine::Ease::OutBack)));
    if (engine::CanvasGroup* g = buttonGroup.Get()) g->SetAlpha(Phase(t, 0.28f, 0.42f, engine::Ease::Linear));
}

void ResultScreenMotion::Restore() {
    if (engine::Graphic* d = dim.Get()) d->SetColor(dimColor_);
    if (engine::RectTransform* h = header.Get()) h->SetAnchoredPosition(header_.position);
    if (engine::Graphic* g = headerGraphic_.Get()) g->SetColor(header_.color);
    if (engine::RectTransform* f = face.Get()) {
        f->SetLocalScale(face_.scale);
        // After a loss the face keeps its droop.
        if (isWin_) {
            f->SetAnchoredPosition(face_.position);
            f->SetLocalRotation(face_.rotation);
        } else {
            f->SetAnchoredPosition(face_.position + glm::vec2(0.0f, -18.0f));
            f->SetLocalRotation(face_.rotation * glm::angleAxis(glm::radians(-9.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
        }
    }
    if (engine::RectTransform* b = button.Get()) b->SetLocalScale(button_.scale);
    if (engine::CanvasGroup* g = buttonGroup.Get()) g->SetAlpha(1.0f);
}

void ResultScreenMotion::Reflect(engine::FieldVisitor& v) {
    v.Field("dim", dim);
    v.Field("header", header);
    v.Field("face", face);
    v.Field("button", button);
    v.Field("buttonGroup", buttonGroup);
    v.Field("confetti", confetti);
}

}  // namespace UI
