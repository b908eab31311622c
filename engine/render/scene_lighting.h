#pragma once
// SceneLighting: the running engine's scene-wide light values. The directional
// light itself is a Light component.

#include <glm/vec4.hpp>

namespace engine {

class SceneLighting {
public:
    // The light that reaches every surface from all sides (rgb used), added to
    // the directional light. It belongs to the engine and holds across scene loads.
    static glm::vec4 Ambient();
    static void SetAmbient(const glm::vec4& color);
};

}  // namespace engine
