#include "engine/render/scene_lighting.h"

#include "engine/render/render_system.h"

namespace engine {

glm::vec4 SceneLighting::Ambient() { return RenderSystem::Current().Ambient(); }

void SceneLighting::SetAmbient(const glm::vec4& color) { RenderSystem::Current().SetAmbient(color); }

}  // namespace engine
