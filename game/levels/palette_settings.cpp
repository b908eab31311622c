#include "game/levels/palette_settings.h"

#include "engine/core/objects.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"

void PaletteSettings::Apply(engine::Light* light) const {
    for (const PaletteColor& entry : Materials)
        if (engine::Material* material = entry.material.Get()) material->SetColor(entry.color);
    if (engine::Material* shadow = ShadowMaterial.Get()) {
        glm::vec4 c = shadow->Color();
        shadow->SetColor({c.r, c.g, c.b, ShadowStrength});
    }
    engine::RenderSystem::Current().SetAmbient(Ambient);
    if (light) {
        light->SetColor(LightColor);
        light->SetIntensity(LightIntensity);
    }
}

void PaletteApplier::Awake() {
    if (const PaletteSettings* palette = PaletteSettings::Instance())
        palette->Apply(engine::FindObjectOfType<engine::Light>());
}
