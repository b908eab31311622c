#pragma once
// Dressing the ball and its trail in the skins the player chose
// (PlayerData::CurrentSkin and CurrentTrail, looked up in the SkinCatalogue).
//
// A ball skin becomes the ball mesh's shared material: a copy of the
// catalogue's BallMaterial with the skin's colour, metallic value and
// pattern, made once per skin for the life of the engine, so that dressing a
// level allocates nothing after the first time. A trail style sets the
// trail's material (made the same way), width and lifetime. The default look
// (an empty name, or a name the catalogue does not hold) leaves the prefab's
// ball and the scene's trail as they are. Only looks change: the ball's
// motion, its colliders and what a replay or a hint plays are untouched.

#include <string_view>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class TrailRenderer;
}  // namespace engine
struct SkinInfo;

// The material a ball wearing `skin` is drawn with (made on first use).
engine::Material& BallSkinMaterial(const SkinInfo& skin);
// Puts `skin` on `renderer` (nullptr: nothing changes).
void WearBallSkin(engine::MeshRenderer& renderer, const SkinInfo* skin);
// Puts the trail style `skin` on `trail` (nullptr: nothing changes).
void WearTrailSkin(engine::TrailRenderer& trail, const SkinInfo* skin);
// Dresses `ball` (its child "Mesh") and `trail` (may be null) in the stored choices.
void WearChosenSkins(engine::GameObject& ball, engine::TrailRenderer* trail);
