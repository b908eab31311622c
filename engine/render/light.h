#pragma once
// Light: the scene's directional light, shining along its transform's forward.
// Shading uses one light: the enabled Light that was enabled first.

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
    DEFLECT_COMPONENT(Light)
public:
    Light() = default;

    LightType Type() const noexcept { return LightType::Directional; }
    const glm::vec4& Color() const noexcept { return color_; }
    void SetColor(const glm::vec4& color) noexcept { color_ = color; }
    // Multiplies the colour; negative values count as 0.
    float Intensity() const noexcept { return intensity_; }
    void SetIntensity(float intensity) noexcept { intensity_ = intensity > 0.0f ? intensity : 0.0f; }

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 color_{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity_ = 1.0f;
};

}  // namespace engine
