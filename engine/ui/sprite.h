#pragma once
// Sprite: an image asset for UI images, a rectangle of a texture. Its border
// (left, bottom, right, top, in texture pixels) marks the edges that a sliced
// image keeps unstretched, such as the corners of a rounded rectangle.

#include <string>
#include <string_view>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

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
    const glm::vec4& Border() const noexcept { return border_; }
    // Negative parts count as 0.
    void SetBorder(const glm::vec4& border) noexcept { border_ = glm::max(border, glm::vec4(0.0f)); }

private:
    Ref<Texture> texture_;
    Rect rect_;
    glm::vec4 border_{0.0f};
};

inline Sprite::Sprite(std::string name, Ref<Texture> texture)
    : Sprite(std::move(name), texture,
             texture ? Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                     : Rect{}) {}

}  // namespace engine
