#pragma once
// RenderSettings: the running engine's scene-wide shading values.

#include <glm/vec4.hpp>

namespace engine {

class RenderSettings {
public:
    // The light that reaches every surface from all sides (rgb used), added to the directional light.
    static glm::vec4 AmbientLight();
    static void SetAmbientLight(const glm::vec4& color);
};

}  // namespace engine
