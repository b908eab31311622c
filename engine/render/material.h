#pragma once
// Material: how a surface is shaded. Forward shading with one directional
// light and ambient light: a colour, a metallic value and an optional main
// texture, lit or unlit, opaque or blended. Named float properties ("_Metallic"
// and any the game sets) are what property tweens drive.
//
// Renderers share materials; a block that wants its own look takes a copy
// (MeshRenderer::GetMaterial, or Material::CreateCopy) so that the template's
// material and every other user stay as they are.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

class Material : public Object {
public:
    // The metallic value's property name; every material has it (0 by default).
    static constexpr std::string_view kMetallic = "_Metallic";

    explicit Material(std::string name = "Material");
    std::string_view TypeName() const override { return "Material"; }

    // A new material with every value of this one, named `name` (this one's name when empty).
    std::unique_ptr<Material> Clone(std::string name = {}) const;
    // Takes every value of `source` (not its name). With the same float
    // properties as `source` it only overwrites their values (no allocation).
    void CopyValuesFrom(const Material& source);
    // A copy of `source` owned by the running engine (Assets), for game code
    // that keeps its own material for the life of the level.
    static Material& CreateCopy(const Material& source);

    const glm::vec4& Color() const noexcept { return color_; }
    void SetColor(const glm::vec4& color) noexcept { color_ = color; }

    float Metallic() const { return GetFloat(kMetallic); }
    void SetMetallic(float value) { SetFloat(kMetallic, value); }

    // The value of a float property. Throws KeyNotFoundError for a name that
    // was never set on this material.
    float GetFloat(std::string_view name) const;
    // Sets (or adds) a float property.
    void SetFloat(std::string_view name, float value);
    // True for a float property that is set.
    bool HasProperty(std::string_view name) const;
    const std::map<std::string, float, std::less<>>& Floats() const noexcept { return floats_; }

    Ref<Texture> MainTexture() const { return mainTexture_; }
    void SetMainTexture(Texture* texture) { mainTexture_ = texture; }

    // Lit by the scene's light and ambient light (true), or its colour as it is.
    bool Lit() const noexcept { return lit_; }
    void SetLit(bool lit) noexcept { lit_ = lit; }
    BlendMode Blend() const noexcept { return blend_; }
    void SetBlend(BlendMode blend) noexcept { blend_ = blend; }
    bool IsTransparent() const noexcept { return blend_ != BlendMode::Opaque; }

    // The stored fields of a material file: color, lit, blend, mainTexture and
    // floats (a list of {name, value}).
    void Reflect(FieldVisitor& visitor);

private:
    glm::vec4 color_{1.0f};
    std::map<std::string, float, std::less<>> floats_;
    Ref<Texture> mainTexture_;
    bool lit_ = true;
    BlendMode blend_ = BlendMode::Opaque;
};

}  // namespace engine
