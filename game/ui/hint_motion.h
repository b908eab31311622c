#pragma once
// HintMotion: a hint graphic that shows a gesture by moving: while its object
// is active it glides its anchored position from `from` to `to` and back
// (`duration` seconds each way), without end; it stops where it is when the
// object is deactivated and starts again from `from` when it is activated.

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

class HintMotion : public engine::Component {
    DEFLECT_COMPONENT(HintMotion)
public:
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float duration = 1.0f;

    const engine::Tween& Motion() const noexcept { return motion_; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Tween motion_;
};
