#pragma once
// PaletteSettings: the game's colours in one settings asset
// (assets/settings/palette.asset): the scene's light and ambient light, the
// blob shadows' strength, and the colour of every shared material. Block
// kinds differ by shape as well as by colour, so the palette can change
// without a colour-blind player losing track of which block is which.
//
// PaletteApplier (in the main scene, before the game root) applies it when
// the scene loads, before any picture is drawn: the materials are the shared
// assets, so every block, preview and clone takes the palette's colours.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "game/util/singleton_settings_asset.h"

namespace engine {
class Light;
}

struct PaletteColor {
    engine::Ref<engine::Material> material;
    glm::vec4 color{1.0f};
    void Reflect(engine::FieldVisitor& v) {
        v.Field("material", material);
        v.Field("color", color);
    }
};

class PaletteSettings : public SingletonSettingsAsset<PaletteSettings> {
    DEFLECT_TYPE(PaletteSettings)
public:
    glm::vec4 Ambient{0.38f, 0.4f, 0.45f, 1.0f};
    glm::vec4 LightColor{1.0f, 0.97f, 0.9f, 1.0f};
    float LightIntensity = 0.8f;
    // The alpha at the centre of a blob shadow (its material's colour alpha).
    float ShadowStrength = 1.0f;
    engine::Ref<engine::Material> ShadowMaterial;
    std::vector<PaletteColor> Materials;

    // Gives every listed material its colour, the shadow material its
    // strength, the running engine's render system the ambient light and
    // `light` (when given) the light's colour and intensity.
    void Apply(engine::Light* light) const;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("Ambient", Ambient);
        v.Field("LightColor", LightColor);
        v.Field("LightIntensity", LightIntensity);
        v.Field("ShadowStrength", ShadowStrength);
        v.Field("ShadowMaterial", ShadowMaterial);
        v.Field("Materials", Materials);
    }
};

class PaletteApplier : public engine::Component {
    DEFLECT_COMPONENT(PaletteApplier)
public:
    // Applies the packaged palette (if there is one) with the scene's first light.
    void Awake() override;
};
