#pragma once
// HoldHint: teaches the long press. The first time in a run that the player
// taps a built block (presses on it and lets go before the long press would
// pick it up, without moving away), a label saying "Hold to pick up" shows
// beside the block for `seconds`, then fades. Taps on free cells, on the
// interface or with a block in hand teach nothing. Each press costs one ray
// cast; frames without a press or a release cost nothing.

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Core {

class Builder;

class HoldHint : public engine::Component {
    DEFLECT_COMPONENT(HoldHint)
public:
    // How long the label stays, in seconds, before it fades out (0.25 s).
    float seconds = 1.6f;
    // Screen pixels between the tap and the label's centre (above the finger).
    float raise = 140.0f;

    // True once the hint has been shown in this run.
    static bool Taught() noexcept { return taught_; }
    // For tests: the next tap on a built block teaches again.
    static void ForgetTaught() noexcept { taught_ = false; }
    bool IsShowing() const noexcept { return showing_; }

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Show(glm::vec2 at);

    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::RectTransform> label;
    engine::Ref<Builder> builder_;
    bool pressOnBlock_ = false;
    double pressTime_ = 0;
    glm::vec2 pressAt_{0.0f};
    bool showing_ = false;
    engine::Tween fade_;
    static inline bool taught_ = false;
};

}  // namespace Core
