#include "engine/render/render_settings.h"

#include "engine/render/render_system.h"

namespace engine {

glm::vec4 RenderSettings::AmbientLight() { return RenderSystem::Current().AmbientLight(); }

void RenderSettings::SetAmbientLight(const glm::vec4& color) { RenderSystem::Current().SetAmbientLight(color); }

}  // namespace engine
