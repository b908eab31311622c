#pragma once
// Gradient: a colour ramp over the graphic on the same object, as data for
// the renderer. Along its direction, a point at t (0 at the start edge: left
// or bottom; 1 at the end edge) is tinted with
//     ColorAt(t) = mix(StartColor, EndColor, clamp(t + Offset, 0, 1)),
// which multiplies the graphic's draw colour. Offset slides the ramp: 0 spans
// it over the rectangle, 1 shows EndColor everywhere, -1 StartColor everywhere.

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

enum class GradientDirection { Horizontal, Vertical };

class Gradient : public Component {
    DEFLECT_COMPONENT(Gradient)
public:
    Gradient() { AddKind(component_kind::kGradient); }
    const glm::vec4& StartColor() const noexcept { return startColor_; }
    void SetStartColor(const glm::vec4& color) noexcept { startColor_ = color; }
    const glm::vec4& EndColor() const noexcept { return endColor_; }
    void SetEndColor(const glm::vec4& color) noexcept { endColor_ = color; }
    GradientDirection Direction() const noexcept { return direction_; }
    void SetDirection(GradientDirection direction) noexcept { direction_ = direction; }
    float Offset() const noexcept { return offset_; }
    // Clamped to -1..1.
    void SetOffset(float offset) noexcept;

    glm::vec4 ColorAt(float t) const noexcept;

    void Reflect(FieldVisitor& visitor) override;

private:
    glm::vec4 startColor_{1.0f};
    glm::vec4 endColor_{0.0f, 0.0f, 0.0f, 1.0f};
    GradientDirection direction_ = GradientDirection::Vertical;
    float offset_ = 0.0f;
};

}  // namespace engine
