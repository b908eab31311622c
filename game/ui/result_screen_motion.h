#pragma once
// ResultScreenMotion: how the result screen comes in, on the result screen's
// own object; ResultScreen::Show plays it. Over about 0.6 s:
//   0.00–0.18 s  the dim fades in to its own alpha,
//   0.08–0.32 s  the header drops in from above and fades in,
//   0.12–0.55 s  the face: after a win it pops up and bounces (overshoot),
//                after a loss it sinks in from above and droops to one side,
//   0.28–0.50 s  the button fades in (`buttonGroup`) and grows from 60 % with
//                a small overshoot (it takes a press from the first frame on),
// then the win's confetti bursts (and the camera punches in, CameraMotion)
// and the outcome's haptic pattern plays.
// Every part ends exactly at its laid-out place, size and colour (read at
// the first Play, so a layout made elsewhere is kept), but for the drooped
// face after a loss. A second Play starts over from those values. One frame tween, linked to this component.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine

namespace UI {

class ConfettiBurst;

class ResultScreenMotion : public engine::Component {
    DEFLECT_COMPONENT(ResultScreenMotion)
public:
    static constexpr float kSeconds = 0.6f;

    void Play(bool isWin);
    bool IsPlaying() const noexcept { return playing_; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    struct Part {
        glm::vec2 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec4 color{1.0f};
    };
    void Apply(float t);
    void Restore();

    engine::Ref<engine::Graphic> dim;
    engine::Ref<engine::RectTransform> header;
    engine::Ref<engine::RectTransform> face;
    engine::Ref<engine::RectTransform> button;
    engine::Ref<engine::CanvasGroup> buttonGroup;
    engine::Ref<ConfettiBurst> confetti;

    bool playing_ = false;
    bool isWin_ = true;
    bool captured_ = false;
    glm::vec4 dimColor_{0.0f};
    Part header_, face_, button_;
    engine::Ref<engine::Graphic> headerGraphic_;
};

}  // namespace UI
