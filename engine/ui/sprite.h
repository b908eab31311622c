#pragma once
// Sprite: an image asset for UI images, a rectangle of a texture.

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/rect.h"

namespace engine {

class Sprite : public Object {
public:
    // The whole texture (empty when the texture is).
    Sprite(std::string name, Ref<Texture> texture);
    // `textureRect` in texture pixels from the texture's bottom-left corner.
    Sprite(std::string name, Ref<Texture> texture, Rect textureRect)
        : Object(std::move(name)), texture_(texture), rect_(textureRect) {}

    std::string_view TypeName() const override { return "Sprite"; }

    Ref<Texture> GetTexture() const noexcept { return texture_; }
    const Rect& TextureRect() const noexcept { return rect_; }
    // The size in pixels, the natural size of an image showing it.
    glm::vec2 Size() const noexcept { return rect_.Size(); }

private:
    Ref<Texture> texture_;
    Rect rect_;
};

inline Sprite::Sprite(std::string name, Ref<Texture> texture)
    : Sprite(std::move(name), texture,
             texture ? Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                     : Rect{}) {}

}  // namespace engine
