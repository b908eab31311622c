#pragma once
// SkinCatalogue: the looks a player can buy for the ball and its trail
// (assets/settings/skins.asset). A skin has a name (what "CurrentSkin",
// "CurrentTrail" and "UnlockedSkins" store), a kind, a price in coins and its
// look:
//   Ball   Color × Pattern (a texture made by tools/make_skin_art.py; none for
//          a plain ball) on a copy of BallMaterial, with its Metallic value;
//   Trail  Color on a copy of TrailMaterial (Additive glows), the ribbon's
//          Width at the ball and how many Seconds it lasts.
// The default look (an empty stored name) is the ball prefab's and the main
// scene's trail as they are; it is free and always owned.
//
// The file is refused when a name is empty, holds "," (the unlocked list is
// stored joined by ","), or repeats another skin's name, when a price is
// negative or a kind is neither "Ball" nor "Trail".

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/util/singleton_settings_asset.h"

enum class SkinKind { Ball, Trail };

struct SkinInfo {
    std::string Name;
    std::string Kind = "Ball";
    int Price = 0;
    glm::vec4 Color{1.0f};
    float Metallic = 0.3f;
    engine::Ref<engine::Texture> Pattern;
    float Width = 1.0f;
    float Seconds = 0.6f;
    bool Additive = false;

    SkinKind KindOf() const { return Kind == "Trail" ? SkinKind::Trail : SkinKind::Ball; }

    void Reflect(engine::FieldVisitor& v) {
        v.Field("Name", Name);
        v.Field("Kind", Kind);
        v.Field("Price", Price);
        v.Field("Color", Color);
        v.Field("Metallic", Metallic);
        v.Field("Pattern", Pattern);
        v.Field("Width", Width);
        v.Field("Seconds", Seconds);
        v.Field("Additive", Additive);
    }
};

class SkinCatalogue : public SingletonSettingsAsset<SkinCatalogue> {
    DEFLECT_TYPE(SkinCatalogue)
public:
    engine::Ref<engine::Material> BallMaterial;
    engine::Ref<engine::Material> TrailMaterial;
    std::vector<SkinInfo> Skins;

    // The skin called `name` of `kind`, or nullptr (the empty name is the default look).
    const SkinInfo* Find(std::string_view name, SkinKind kind) const;
    // The skins of `kind`, in catalogue order.
    std::vector<const SkinInfo*> OfKind(SkinKind kind) const;

    void CheckValues(std::vector<engine::FieldFault>& faults) const override;
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("BallMaterial", BallMaterial);
        v.Field("TrailMaterial", TrailMaterial);
        v.Field("Skins", Skins);
    }
};
