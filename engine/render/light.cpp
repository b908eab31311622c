#include "engine/render/light.h"

#include "engine/render/render_system.h"

namespace engine {

void Light::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("intensity", intensity_);
    SetIntensity(intensity_);
}

void Light::OnEnable() { RenderSystem::Current().Add(*this); }

void Light::OnDisable() {
    if (RenderSystem* system = RenderSystem::CurrentOrNull()) system->Remove(*this);
}

}  // namespace engine
