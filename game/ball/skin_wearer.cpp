#include "game/ball/skin_wearer.h"

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/levels/player_data.h"
#include "game/levels/skin_catalogue.h"

namespace {

// One material per skin and kind; a Ref reads empty once its engine is gone, and the material is made again.
std::map<std::string, engine::Ref<engine::Material>, std::less<>>& Made() {
    static std::map<std::string, engine::Ref<engine::Material>, std::less<>> made;
    return made;
}

engine::Material* MadeFor(const std::string& key) {
    auto it = Made().find(key);
    return it == Made().end() ? nullptr : it->second.Get();
}

engine::Material& TrailSkinMaterial(const SkinInfo& skin) {
    const std::string key = "trail:" + skin.Name;
    if (engine::Material* made = MadeFor(key)) return *made;
    const SkinCatalogue* catalogue = SkinCatalogue::Instance();
    engine::Material source;
    source.SetLit(false);
    source.SetBlend(engine::BlendMode::Alpha);
    const engine::Material& base = catalogue && catalogue->TrailMaterial ? *catalogue->TrailMaterial : source;
    engine::Material& material = engine::Material::CreateCopy(base);
    material.SetColor(skin.Color);
    material.SetBlend(skin.Additive ? engine::BlendMode::Additive : engine::BlendMode::Alpha);
    Made()[key] = &material;
    return material;
}

}  // namespace

engine::Material& BallSkinMaterial(const SkinInfo& skin) {
    const std::string key = "ball:" + skin.Name;
    if (engine::Material* made = MadeFor(key)) return *made;
    const SkinCatalogue* catalogue = SkinCatalogue::Instance();
    engine::Material source;
    const engine::Material& base = catalogue && catalogue->BallMaterial ? *catalogue->BallMaterial : source;
    engine::Material& material = engine::Material::CreateCopy(base);
    material.SetColor(skin.Color);
    material.SetMetallic(skin.Metallic);
    material.SetMainTexture(skin.Pattern.Get());
    Made()[key] = &material;
    return material;
}

void WearBallSkin(engine::MeshRenderer& renderer, const SkinInfo* skin) {
    if (skin) renderer.SetSharedMaterial(&BallSkinMaterial(*skin));
}

void WearTrailSkin(engine::TrailRenderer& trail, const SkinInfo* skin) {
    if (!skin) return;
    trail.SetMaterial(&TrailSkinMaterial(*skin));
    trail.SetStartWidth(skin->Width);
    trail.SetTime(skin->Seconds);
}

void WearChosenSkins(engine::GameObject& ball, engine::TrailRenderer* trail) {
    const SkinCatalogue* catalogue = SkinCatalogue::Instance();
    if (!catalogue) return;
    PlayerData& player = PlayerData::Instance();
    if (engine::Transform* mesh = ball.GetTransform().Find("Mesh"))
        if (auto* renderer = mesh->GetGameObject().GetComponent<engine::MeshRenderer>())
            WearBallSkin(*renderer, catalogue->Find(player.CurrentSkin(), SkinKind::Ball));
    if (trail) WearTrailSkin(*trail, catalogue->Find(player.CurrentTrail(), SkinKind::Trail));
}
